// An engine document the program made and still owns: released with PDSDK_ReleaseDocument
// unless it was handed on (release()).
#pragma once

#include <memory>

#include "IPDF_Document.h"
#include "pdsdk.h"

struct EngineDocumentRelease {
    void operator()(IPDF_Document* document) const {
        if (document)
            PDSDK_ReleaseDocument(document);
    }
};

using EngineDocumentHandle = std::unique_ptr<IPDF_Document, EngineDocumentRelease>;
