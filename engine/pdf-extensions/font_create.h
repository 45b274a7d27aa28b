// Turns a loaded font into PDF font dictionaries of a document.
//
// Simple fonts become TrueType fonts with the WinAnsi encoding or a Differences encoding
// of their charset; Chinese, Japanese and Korean fonts become Type0 fonts over the
// charset's predefined CMap with a CIDFontType2 descendant of the charset's character
// collection. The font program is not embedded: readers find the face by its name.
#pragma once

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

namespace pdsdk {

// Weight and italic angle of a font that stands in for another one.
struct SubstituteStyle {
    int weight = 400;
    int italicAngle = 0;
};

// True for the charsets written as Type0 fonts: Shift-JIS, Hangeul, GB2312 and Big5.
bool IsCjkCharset(int charset);

// Writes new dictionaries for the font on every call and answers a new reference to the
// base font dictionary (the caller drops it), or null when the font cannot be written.
pdf_obj* AddFontFromFxFont(fz_context* ctx, pdf_document* doc, fz_font* font, int charset, bool vertical,
                           const SubstituteStyle* substitute);

}  // namespace pdsdk
