// Owning handles for engine objects in tests: most end with Release, documents with
// PDSDK_ReleaseDocument. Only for test programs that link the engine.
#pragma once

#include <memory>

#include "IPDF_Document.h"
#include "pdsdk.h"

namespace pelcaro_test {

struct ReleaseDeleter {
    template <typename T>
    void operator()(T* object) const {
        if (object)
            object->Release();
    }
};

template <typename T>
using Released = std::unique_ptr<T, ReleaseDeleter>;

struct DocumentDeleter {
    void operator()(IPDF_Document* document) const { PDSDK_ReleaseDocument(document); }
};

using DocumentPtr = std::unique_ptr<IPDF_Document, DocumentDeleter>;

}  // namespace pelcaro_test
