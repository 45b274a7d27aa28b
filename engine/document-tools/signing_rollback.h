// What signing changes in a document, noted before it starts so that a signing that fails
// leaves the document as it was: the objects it adds, the interactive form's "Fields" and
// "SigFlags" (or the whole form when it made one), the catalog's "Perms", the page's
// "Annots" and, for an existing field signed, its appearance and value.
#pragma once

#include <mupdf/pdf.h>

#include "core/objects/mu_ref.h"

namespace pdsdk {

class SigningRollback {
public:
    // Notes the state of the document, of the page the signature field goes on and of the
    // existing widget to be signed (null for a new field).
    SigningRollback(pdf_document* doc, pdf_obj* pageDict, pdf_obj* filledWidget);

    // Puts back what was noted and removes every object made since. Array entries are
    // taken off the end, where signing appends them.
    void Restore();

private:
    // A dictionary entry as it was: its value (null when absent) and, for an array, its length.
    struct Entry {
        PdfRef value;
        int length = 0;
    };

    static Entry Note(fz_context* ctx, pdf_obj* dict, pdf_obj* key);
    static void PutBack(fz_context* ctx, pdf_obj* dict, pdf_obj* key, const Entry& entry);
    static void Shorten(fz_context* ctx, pdf_obj* dict, pdf_obj* key, const Entry& entry);

    pdf_document* doc_;
    PdfRef page_;
    PdfRef form_;  // the interactive form as it was; null when there was none
    int objectCount_ = 0;
    Entry acroForm_;
    Entry perms_;
    Entry fields_;
    Entry sigFlags_;
    Entry annots_;
    PdfRef widget_;  // the existing widget signed; null for a new field
    Entry widgetAppearance_;
    Entry widgetValue_;
};

}  // namespace pdsdk
