// Dictionaries of the 14 standard fonts, which readers supply themselves.
#pragma once

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <string>

namespace pdsdk {

// Predefined encodings by number: 0 the font's own, 1 WinAnsi, 2 MacRoman, 3 MacExpert,
// 4 Standard, 5 Adobe Symbol, 6 ZapfDingbats, 7 PDFDoc, 8 Microsoft Symbol.
enum PredefinedEncoding : int {
    kEncodingBuiltin = 0,
    kEncodingWinAnsi = 1,
    kEncodingMacRoman = 2,
    kEncodingMacExpert = 3,
    kEncodingStandard = 4,
    kEncodingAdobeSymbol = 5,
    kEncodingZapfDingbats = 6,
    kEncodingPdfDoc = 7,
    kEncodingMsSymbol = 8,
};

// The standard font a name stands for ("Arial,Bold" gives "Helvetica-Bold"); empty when
// the name is not one of the standard 14 or an alias of one.
std::string StandardFontName(const char* name);

// A new Type1 font dictionary for the standard font; answers a new reference, or null when
// the name is not a standard font.
pdf_obj* AddStandardFontDict(fz_context* ctx, pdf_document* doc, const char* name, int encoding);

}  // namespace pdsdk
