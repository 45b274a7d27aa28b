// Ownership of engine objects the program made: released through their Release operation,
// documents closed and released together, or only released where nothing was opened.
#pragma once

#include <memory>

#include "IPDF_Document.h"
#include "pdsdk.h"

template <typename T>
struct EngineRelease {
    void operator()(T* object) const {
        if (object)
            object->Release();
    }
};

template <typename T>
using EngineHandle = std::unique_ptr<T, EngineRelease<T>>;

struct EngineDocumentClose {
    void operator()(IPDF_Document* document) const {
        if (!document)
            return;
        document->Close(0);
        PDSDK_ReleaseDocument(document);
    }
};

// An engine document the program opened and still owns; release() hands it on.
using EngineDocument = std::unique_ptr<IPDF_Document, EngineDocumentClose>;

struct EngineDocumentRelease {
    void operator()(IPDF_Document* document) const {
        if (document)
            PDSDK_ReleaseDocument(document);
    }
};

// An engine document the program made and still owns, released without closing it (a
// document made in memory, or one whose file a caller closes itself); release() hands it on.
using EngineDocumentHandle = std::unique_ptr<IPDF_Document, EngineDocumentRelease>;
