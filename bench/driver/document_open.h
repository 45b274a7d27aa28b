// Opening the file a command names, and the page designer's owning handle.
#pragma once

#include <memory>

#include "IPDF_PageDesigner.h"
#include "support/engine_handles.h"

namespace bench_cli {

using pelcaro_test::DocumentPtr;
using pelcaro_test::Released;

struct DesignerDeleter {
    void operator()(IPDF_PageDesigner* designer) const { designer->Destroy(); }
};

using DesignerPtr = std::unique_ptr<IPDF_PageDesigner, DesignerDeleter>;

// Opens the file, with the password when the file asks for one; null when it does not open.
DocumentPtr OpenDocument(const char* path, const char* password);

}  // namespace bench_cli
