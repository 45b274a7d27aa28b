// A Type0 font over any face, without its program: Identity-H codes that are the face's
// glyph numbers, widths for every glyph that shows a character, and a ToUnicode map.
#pragma once

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

namespace pdsdk {

// Writes the font dictionaries for the face and answers a new reference to the Type0
// dictionary (the caller drops it); throws as MuPDF does.
pdf_obj* AddIdentityFontWithoutProgram(fz_context* ctx, pdf_document* doc, fz_font* font);

}  // namespace pdsdk
