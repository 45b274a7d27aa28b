// Values of one-line text fields with characters MuPDF's standard fonts lack (it draws "·"
// in their place): the text of the appearance is written again in an installed face that
// has every character, embedded in the document, where MuPDF placed it and at its size.
#pragma once

#include <mupdf/pdf.h>

namespace pdsdk::forms {

// The document's local objects must be pushed (pdf_annot_push_local_xref). An appearance
// whose text MuPDF's fonts show, one written in such a face already, and one for which no
// installed face has every character, are left as they are.
void ShowTextInCoveringFace(fz_context* ctx, pdf_annot* widget);

}  // namespace pdsdk::forms
