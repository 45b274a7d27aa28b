#include "pdf-extensions/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_FONT_FORMATS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cctype>
#include <cmath>

namespace pdsdk {
namespace {

// Holds MuPDF's FreeType lock for the scope of a FreeType call sequence.
class FreeTypeLock {
public:
    explicit FreeTypeLock(fz_context* ctx) : ctx_(ctx) { fz_lock(ctx_, FZ_LOCK_FREETYPE); }
    ~FreeTypeLock() { fz_unlock(ctx_, FZ_LOCK_FREETYPE); }
    FreeTypeLock(const FreeTypeLock&) = delete;
    FreeTypeLock& operator=(const FreeTypeLock&) = delete;

private:
    fz_context* ctx_;
};

FT_Face FaceOf(fz_context* ctx, fz_font* font) {
    return font ? static_cast<FT_Face>(fz_font_ft_face(ctx, font)) : nullptr;
}

OutlineKind OutlineOf(FT_Face face) {
    const std::string format = FT_Get_Font_Format(face) ? FT_Get_Font_Format(face) : "";
    if (format == "TrueType")
        return OutlineKind::TrueType;
    if (format == "CFF")
        return FT_IS_SFNT(face) ? OutlineKind::OpenTypeCff : OutlineKind::BareCff;
    if (format == "Type 1" || format == "CID Type 1")
        return OutlineKind::Type1;
    return OutlineKind::Other;
}

bool StyleNameSaysItalic(const char* style) {
    if (!style)
        return false;
    std::string lower(style);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.find("italic") != std::string::npos;
}

// Radicals and compatibility ideographs share glyphs with the unified ideographs; text
// extraction should give the unified form.
bool IsCompatibilityForm(char32_t c) {
    return (c >= 0x2E80 && c <= 0x2FDF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x2F800 && c <= 0x2FA1F);
}

}  // namespace

int ToThousandths(int value, int unitsPerEm) {
    if (unitsPerEm == 0)
        return value;
    return static_cast<int>(std::lround(value * 1000.0 / unitsPerEm));
}

bool DescribeFace(fz_context* ctx, fz_font* font, FaceDescription* out) {
    FT_Face face = FaceOf(ctx, font);
    if (!face || !out)
        return false;
    FreeTypeLock lock(ctx);
    FaceDescription d;
    d.family = face->family_name ? face->family_name : "";
    const char* ps = FT_Get_Postscript_Name(face);
    d.psName = ps ? ps : "";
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
    d.glyphCount = static_cast<int>(face->num_glyphs);
    d.faceIndex = static_cast<int>(face->face_index & 0xFFFF);
    d.outline = OutlineOf(face);
    *out = std::move(d);
    return true;
}

std::vector<int> GlyphWidths(fz_context* ctx, fz_font* font) {
    FT_Face face = FaceOf(ctx, font);
    if (!face || face->num_glyphs <= 0)
        return {};
    FreeTypeLock lock(ctx);
    std::vector<FT_Fixed> advances(static_cast<size_t>(face->num_glyphs), 0);
    if (FT_Get_Advances(face, 0, static_cast<FT_UInt>(face->num_glyphs), FT_LOAD_NO_SCALE, advances.data()) != 0)
        std::fill(advances.begin(), advances.end(), 0);
    std::vector<int> widths;
    widths.reserve(advances.size());
    for (FT_Fixed advance : advances)
        widths.push_back(ToThousandths(static_cast<int>(advance), face->units_per_EM));
    return widths;
}

std::vector<uint32_t> GlyphsForUnicodes(fz_context* ctx, fz_font* font, const std::vector<char32_t>& unicodes) {
    std::vector<uint32_t> glyphs(unicodes.size(), 0);
    FT_Face face = FaceOf(ctx, font);
    if (!face)
        return glyphs;
    FreeTypeLock lock(ctx);
    for (size_t i = 0; i < unicodes.size(); ++i)
        if (unicodes[i] != 0)
            glyphs[i] = FT_Get_Char_Index(face, unicodes[i]);
    return glyphs;
}

std::vector<char32_t> UnicodePerGlyph(fz_context* ctx, fz_font* font) {
    FT_Face face = FaceOf(ctx, font);
    if (!face || face->num_glyphs <= 0)
        return {};
    std::vector<char32_t> table(static_cast<size_t>(face->num_glyphs), 0);
    FreeTypeLock lock(ctx);
    if (!face->charmap || face->charmap->encoding != FT_ENCODING_UNICODE)
        if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0)
            return table;
    FT_UInt gid = 0;
    for (FT_ULong ucs = FT_Get_First_Char(face, &gid); gid != 0; ucs = FT_Get_Next_Char(face, ucs, &gid)) {
        if (gid >= table.size())
            continue;
        char32_t& slot = table[gid];
        if (slot == 0 || (IsCompatibilityForm(slot) && !IsCompatibilityForm(static_cast<char32_t>(ucs))))
            slot = static_cast<char32_t>(ucs);
    }
    return table;
}

}  // namespace pdsdk
