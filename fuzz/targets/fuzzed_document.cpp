/*
 * Turns raw fuzz input into a loaded document or a file, and saves results. Files go to one
 * scratch folder, made on first use and removed with its contents when the process exits normally.
 * A file name used again replaces the earlier file, so the folder does not grow with the number of
 * inputs.
 */
#include "targets/fuzzed_document.h"

#include <stdlib.h>

#include <fstream>
#include <string>
#include <system_error>

#include "IPDF_Creator.h"

namespace pelcaro_fuzz {

namespace {

class Scratch {
public:
    Scratch() {
        // mkdtemp fills in the XXXXXX in place, so it needs a writable string of its own.
        std::string pattern = (std::filesystem::temp_directory_path() / "pelcaro-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            folder_ = pattern;
    }
    ~Scratch() {
        std::error_code ec;
        if (!folder_.empty())
            std::filesystem::remove_all(folder_, ec);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    const std::filesystem::path& Folder() const { return folder_; }

private:
    std::filesystem::path folder_;
};

}  // namespace

DocumentPtr OpenInput(const uint8_t* data, size_t size) {
    // A static initialiser runs once, so later inputs reuse the started engine.
    static const int started = PDF_LoadSDK();
    (void)started;
    // The loader takes a 32-bit size; without this, 4294967296 bytes would be passed as 0.
    if (size > UINT32_MAX)
        return nullptr;
    DocumentPtr document(PDSDK_NewDocument());
    if (!document || document->LoadFromMemory(data, static_cast<uint32_t>(size)) != kLoadSuccess)
        return nullptr;
    return document;
}

const std::filesystem::path& ScratchFolder() {
    static const Scratch scratch;
    return scratch.Folder();
}

int SaveToScratch(IPDF_Document* document, const char* name) {
    Released<IPDF_Creator> creator(PDSDK_NewCreator());
    if (!creator->Attach(document, kCreatorObjectStreams | kCreatorProgressive))
        return kSaveFailed;
    return creator->SaveToFile((ScratchFolder() / name).c_str(), nullptr, nullptr);
}

std::filesystem::path InputFile(const uint8_t* data, size_t size, const char* name) {
    const std::filesystem::path path = ScratchFolder() / name;
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the path is returned.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

}  // namespace pelcaro_fuzz
