// The pass for the shared library: loaded from the module beside it on first use.
#include <dlfcn.h>

#include <filesystem>

#include "pdf-extensions/qpdf-pass/qpdf_pass_module.h"
#include "pdf-extensions/qpdf_pass.h"

namespace pdfext {

namespace {

using QpdfPassEntry = QpdfPassFunction (*)();

// The module in the folder of the file this code was loaded from; never one found through a
// search path.
QpdfPassFunction LoadQpdfPass() {
    Dl_info self{};
    if (!dladdr(reinterpret_cast<void*>(&QpdfPass), &self) || !self.dli_fname)
        return nullptr;
    const std::filesystem::path folder = std::filesystem::path(self.dli_fname).parent_path();
    if (folder.empty())
        return nullptr;
    // The module stays loaded for the rest of the process, as a linked library would.
    void* module = dlopen((folder / kQpdfPassModuleFile).c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!module)
        return nullptr;
    const auto entry = reinterpret_cast<QpdfPassEntry>(dlsym(module, kQpdfPassEntry));
    return entry ? entry() : nullptr;
}

}  // namespace

QpdfPassFunction QpdfPass() {
    static const QpdfPassFunction pass = LoadQpdfPass();
    return pass;
}

}  // namespace pdfext
