// What the engine mends in the appearances MuPDF draws for text fields: the value of a
// one-line field with characters MuPDF's standard fonts lack is drawn in an installed face
// that has them, and text taller than its field (one line at its /DA size above the field's
// height) is drawn at the size that fits, as a /DA size of 0 asks: for one line the largest
// at which it fits the field's height and width, for several the largest at which one line
// fits the height.
#pragma once

#include <mupdf/pdf.h>

namespace pdsdk::forms {

// Updates the widget's appearance as MuPDF does (pdf_update_annot), then mends a new one.
// Answers whether the appearance changed. Runs its MuPDF calls in TryMu itself.
bool UpdateWidgetAppearance(fz_context* ctx, pdf_annot* widget);

// Mends the appearance MuPDF just drew for a text field other than a comb field; one
// already mended is left as it is. Runs its MuPDF calls in TryMu itself.
void MendTextFieldAppearance(fz_context* ctx, pdf_annot* widget);

}  // namespace pdsdk::forms
