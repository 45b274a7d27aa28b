// The form-fill environment export.
#include "pdsdk.h"
#include "implementation/document.h"
#include "implementation/formfill/form_fill.h"

// Answers null unless the document is a DocumentImpl with a PDF and info has version 1; the caller
// receives the new object.
PDSDK_EXPORT IPDF_FormFill* PDSDK_NewFormFillEnvironment(IPDF_Document* document, PDSDK_FormFillInfo* info) {
    auto* impl = dynamic_cast<DocumentImpl*>(document);
    if (!impl || !info || info->version != 1 || !impl->Pdf())
        return nullptr;
    return new FormFillImpl(impl, *info);
}
