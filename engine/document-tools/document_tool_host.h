// What the document tools need of the engine's document objects, which are built in the
// layer above them: the layer that makes a tool hands it an implementation of this.
#pragma once

#include <mupdf/pdf.h>

class IPDF_Document;

class DocumentToolHost {
public:
    // The MuPDF document an engine document holds; null for none, or for an object that is
    // no engine document.
    virtual pdf_document* PdfOf(IPDF_Document* document) const = 0;
    // A new engine document holding nothing yet, owned by the caller.
    virtual IPDF_Document* NewDocument() const = 0;
    // Copies every page of source to the end of target with its resources and annotations,
    // form-field widgets included, and adds the fields of source's interactive form to
    // target's. False when nothing could be copied.
    virtual bool AppendPagesWithFields(pdf_document* target, pdf_document* source) const = 0;

protected:
    ~DocumentToolHost() = default;
};
