// Turns a loaded font into PDF font dictionaries of a document.
//
// Simple fonts become TrueType (or, for PostScript outlines, Type1) fonts with the
// WinAnsi encoding or a charset table of their own; Chinese, Japanese and Korean fonts
// become Type0 fonts over Identity-H (Identity-V when vertical) with a CIDFontType2 (or
// CIDFontType0) descendant whose codes are glyph ids. The font program is embedded, and
// Type0 fonts carry a ToUnicode map so that their text can be extracted.
#pragma once

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include "sdk/mupdf_guard.h"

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
// programStream, when given, carries the embedded font program between calls for the same
// face: a stream written before is used again, and a newly written one is handed back.
pdf_obj* AddFontFromFxFont(fz_context* ctx, pdf_document* doc, fz_font* font, int charset, bool vertical,
                           const SubstituteStyle* substitute, PdfObjPtr* programStream);

}  // namespace pdsdk
