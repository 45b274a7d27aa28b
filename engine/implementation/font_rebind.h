// Finds a font of one PDF again in another: after a save the document reads its file
// again, and fonts handed out before go on naming the same font in the PDF it now holds.
#pragma once

#include "core/mupdf_guard.h"

namespace pdsdk {

// True when two font dictionaries (of any PDFs) describe the same font: same subtype,
// base font, encoding name and code range, and for Type0 fonts the same descendant.
bool LooksLikeSameFont(fz_context* ctx, pdf_obj* a, pdf_obj* b);

// The font of `to` that stands for `dict` (a resolved font dictionary of another PDF): the
// object with the same number when it looks the same, else a font of to's pages that looks
// the same. Answers a new reference to drop, or null when `to` has no such font.
pdf_obj* FindFontIn(fz_context* ctx, pdf_document* to, pdf_obj* dict);

}  // namespace pdsdk
