// Reading the characters of one page for the compare: every character with a Unicode value,
// its origin, box and font size, in page space with y upwards, filtered by the options.
#pragma once

#include <vector>

#include "translate-compare/compare/CompareTypes.h"

class IPDF_Document;

// Whether a character whose box centre is at cy lies in the header or footer band of a page of
// that height; the limits themselves are outside the bands, and a page without height has none.
bool InHeaderFooterBand(float cy, float pageHeight, const CompareOptions& options);

// A page that cannot be loaded, or whose text cannot be read, gives no characters.
std::vector<CompareChar> ExtractCompareChars(IPDF_Document* document, int pageIndex, const CompareOptions& options);

// One character as the page text reports it, without the generated line breaks, characters
// without a Unicode value and replacement characters.
struct PageTextChar {
    uint16_t code = 0;
    float originX = 0;
    float originY = 0;
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    float fontSize = 0;
    bool invented = false;  // a space the page text put in a gap; only when asked to mark them
};

// The page's characters with normalised boxes (left <= right, bottom <= top); false when the
// page or its text is missing. pageHeight receives the page's height. With
// markInventedSpaces the spaces the page text puts in gaps between glyphs are marked (the
// page is read twice).
bool ReadPageTextChars(IPDF_Document* document, int pageIndex, std::vector<PageTextChar>& chars,
                       float* pageHeight = nullptr, bool markInventedSpaces = false);
