// Appearances made only for showing an annotation that came without one. The engine's
// builder draws into a copy of the annotation dictionary that lives in a scratch document of
// its own, so reading a page never changes the file; an appearance the annotation gets in
// the document (when the user changes it) takes precedence over the copy.
#pragma once

#include <mupdf/pdf.h>

#include <memory>

#include "core/mupdf_guard.h"

namespace pdsdk::annot {

// A copy of one annotation dictionary in a scratch document, for a builder to draw into.
class DisplayCopy {
public:
    // Copies dict without its links to the page, the pop-up, the parent and its appearance;
    // null when MuPDF fails.
    static std::shared_ptr<DisplayCopy> Of(pdf_obj* dict);

    pdf_document* Doc() const { return doc_.get(); }
    pdf_obj* Dict() const { return dict_.get(); }

private:
    DisplayCopy(PdfDocumentPtr doc, PdfObjPtr dict);

    PdfDocumentPtr doc_;
    PdfObjPtr dict_;  // dropped before the document
};

// Shows copy in place of dict's missing appearance. Every call is matched by one
// ForgetDisplayCopy; the latest copy of a dictionary is the one shown.
void ShowDisplayCopy(pdf_obj* dict, std::shared_ptr<const DisplayCopy> copy);
void ForgetDisplayCopy(pdf_obj* dict);

// The copy shown for dict, null when there is none. Holding it keeps it alive.
std::shared_ptr<const DisplayCopy> DisplayCopyOf(pdf_obj* dict);

}  // namespace pdsdk::annot
