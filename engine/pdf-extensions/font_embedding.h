// Font programs put into the font dictionaries the engine writes for a font file, so that
// readers without that face installed show the same letters.
#pragma once

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include "pdf-extensions/font_program.h"

namespace pdsdk {

// True when the program can be embedded in the dictionaries written for it: any program in a
// simple font; in a Chinese, Japanese or Korean (Type0) font only TrueType outlines, whose
// glyphs a CIDToGIDMap can give the collection's order (CFF outlines keep their own).
bool CanEmbedFontProgram(const FontProgram& program, bool cjk);

// Puts the program into the font dictionary (the base dictionary of a simple font, or of a
// Type0 font with its descendant) that AddFontFromFxFont wrote for font: TrueType outlines as
// /FontFile2 (with a /CIDToGIDMap for a Type0 font), CFF outlines in their OpenType file as
// /FontFile3, a Type 1 program as /FontFile; a simple font with either of the last two
// becomes a Type1 font. False when it could not be put in; the font is then left without one.
bool EmbedFontProgram(fz_context* ctx, pdf_document* doc, pdf_obj* fontDict, fz_font* font, const FontProgram& program);

}  // namespace pdsdk
