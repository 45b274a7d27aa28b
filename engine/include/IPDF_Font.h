// A font of a document, with its name, style and metric queries.
//
// The document owns every font it hands out: callers never release one, and it lives
// until the document is destroyed. Returned strings belong to the font and stay valid
// until the same operation runs again on it.
#pragma once

#include "pdsdk_types.h"

class IPDF_Font {
public:
    // 1 Type1, 2 TrueType, 3 Type3, 4 CID font.
    virtual int GetFontType() = 0;
    // The font descriptor flags.
    virtual int GetFlags() = 0;
    // 1 for a Type3 font or a font with an embedded font program.
    virtual int IsEmbedded() = 0;
    // For a CID font: 134 Adobe-GB1, 136 Adobe-CNS1, 128 Adobe-Japan1, 129 Adobe-Korea1; 0 otherwise.
    virtual int GetCharset() = 0;
    virtual int IsItalic() = 0;
    virtual int IsBold() = 0;
    virtual int IsVertical() = 0;
    // 1 when both wrap the same font of the document.
    virtual int IsSameFont(IPDF_Font* other) = 0;
    // 1 when the font has a character code for the Unicode value, with a glyph of positive width.
    virtual int CanShowChar(uint32_t unicode) = 0;
    virtual const char16_t* GetPsName() = 0;
    virtual const char16_t* GetFamilyName() = 0;
    virtual const char16_t* GetBaseFontName() = 0;
    virtual const char* GetBaseFontNameUtf8() = 0;
    virtual float GetLineHeight(float fontSize) = 0;
    // The code's width in text space units (thousandths of the font size).
    virtual float GetCharWidth(uint32_t code) = 0;
    // A font of the same document that stands in for this one: a standard font or a substitute.
    virtual IPDF_Font* GetStandardEquivalent(int charset) = 0;
    // Used only by the document that owns the font.
    virtual ~IPDF_Font() = default;
};
