/*
 * Copies what the font writers need out of a FreeType face, so callers hold plain values and no
 * pointer into the face. Each reader first gets the face from the MuPDF font, answers false, an
 * empty list or zeros when there is none, and then works under the FreeType lock. DescribeFace
 * leaves its metrics in font units, while GlyphWidths scales through ToThousandths.
 */
#include "pdf-extensions/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "core/mupdf_guard.h"

namespace pdsdk {
namespace {

FT_Face FaceOf(fz_context* ctx, fz_font* font) {
    return font ? static_cast<FT_Face>(fz_font_ft_face(ctx, font)) : nullptr;
}

// Backs up the italic flag: a style name such as "Bold Italic" counts whatever its case, even when
// the face leaves the flag unset.
bool StyleNameSaysItalic(const char* style) {
    if (!style)
        return false;
    std::string lower(style);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.find("italic") != std::string::npos;
}

}  // namespace

int ToThousandths(int value, int unitsPerEm) {
    if (unitsPerEm == 0)
        return value;
    // Halves round away from zero; 1229 units of a 2048-unit em are 600.1 and give 600.
    return static_cast<int>(std::lround(value * 1000.0 / unitsPerEm));
}

bool DescribeFace(fz_context* ctx, fz_font* font, FaceDescription* out) {
    FT_Face face = FaceOf(ctx, font);
    if (!face || !out)
        return false;
    MuLock lock(ctx, FZ_LOCK_FREETYPE);
    FaceDescription d;
    d.family = face->family_name ? face->family_name : "";
    // The upper 16 bits of face_index number a named instance of a variable font, so they are
    // masked off.
    d.index = static_cast<int>(face->face_index & 0xFFFF);
    d.bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    d.italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0 || StyleNameSaysItalic(face->style_name);
    d.fixedWidth = FT_IS_FIXED_WIDTH(face);
    d.unitsPerEm = face->units_per_EM;
    d.ascender = face->ascender;
    d.descender = face->descender;
    d.xMin = static_cast<int>(face->bbox.xMin);
    d.yMin = static_cast<int>(face->bbox.yMin);
    d.xMax = static_cast<int>(face->bbox.xMax);
    d.yMax = static_cast<int>(face->bbox.yMax);
    *out = std::move(d);
    return true;
}

std::vector<int> GlyphWidths(fz_context* ctx, fz_font* font) {
    FT_Face face = FaceOf(ctx, font);
    if (!face || face->num_glyphs <= 0)
        return {};
    MuLock lock(ctx, FZ_LOCK_FREETYPE);
    std::vector<FT_Fixed> advances(static_cast<size_t>(face->num_glyphs), 0);
    // After a failure the list still has one entry per glyph, all 0, so glyph numbers stay valid
    // indexes into it.
    if (FT_Get_Advances(face, 0, static_cast<FT_UInt>(face->num_glyphs), FT_LOAD_NO_SCALE, advances.data()) != 0)
        std::fill(advances.begin(), advances.end(), 0);
    std::vector<int> widths;
    widths.reserve(advances.size());
    for (FT_Fixed advance : advances)
        widths.push_back(ToThousandths(static_cast<int>(advance), face->units_per_EM));
    return widths;
}

std::vector<uint32_t> GlyphsForUnicodes(fz_context* ctx, fz_font* font, const std::vector<char32_t>& unicodes) {
    // The result runs parallel to the input; a 0 in the input is skipped and keeps glyph 0, which
    // lets GlyphsOfCids look up only the values it narrowed.
    std::vector<uint32_t> glyphs(unicodes.size(), 0);
    FT_Face face = FaceOf(ctx, font);
    if (!face)
        return glyphs;
    MuLock lock(ctx, FZ_LOCK_FREETYPE);
    for (size_t i = 0; i < unicodes.size(); ++i)
        if (unicodes[i] != 0)
            glyphs[i] = FT_Get_Char_Index(face, unicodes[i]);
    return glyphs;
}

}  // namespace pdsdk
