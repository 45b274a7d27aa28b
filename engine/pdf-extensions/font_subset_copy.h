// Copies of a font's dictionaries that carry a subset of the face the font is drawn with, so
// that a text written in a font without a program shows the same on every reader.
#pragma once

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <vector>

namespace pdsdk {

// New dictionaries for the font (its base dictionary, its descendant for a Type0 font, and
// its descriptor) with the codes, widths and encoding of fontDict, embedding face (the face
// the font is drawn with) cut down to the glyphs of the Unicode values, under a name tagged
// as a subset's. A face whose program cannot be cut (a Type 1 program) goes in whole and
// untagged. Null when the face cannot be embedded in these dictionaries; the reference is
// the caller's.
pdf_obj* AddSubsetFontCopy(fz_context* ctx, pdf_document* doc, pdf_obj* fontDict, fz_font* face,
                           const std::vector<char32_t>& unicodes);

}  // namespace pdsdk
