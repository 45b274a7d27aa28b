// What the font writer reads from a loaded face: names, style, metrics, glyph widths and
// the glyphs of Unicode values. Everything is copied out of FreeType under MuPDF's FreeType lock.
#pragma once

#include <mupdf/fitz.h>

#include <cstdint>
#include <string>
#include <vector>

namespace pdsdk {

struct FaceDescription {
    std::string family;
    int index = 0;  // the face's place in its file (a collection holds several)
    bool bold = false;
    bool italic = false;
    bool fixedWidth = false;
    int unitsPerEm = 0;
    int ascender = 0;
    int descender = 0;
    int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

// Reads the description of a FreeType-backed font; false for a font without a face.
bool DescribeFace(fz_context* ctx, fz_font* font, FaceDescription* out);

// Glyph advances in thousandths of an em for every glyph of the face.
std::vector<int> GlyphWidths(fz_context* ctx, fz_font* font);

// The glyph of each Unicode value, 0 where the face has none.
std::vector<uint32_t> GlyphsForUnicodes(fz_context* ctx, fz_font* font, const std::vector<char32_t>& unicodes);

// Scales a value in font units to thousandths of an em (unscaled when the em is 0).
int ToThousandths(int value, int unitsPerEm);

}  // namespace pdsdk
