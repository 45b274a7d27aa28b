/*
 * Builds a composite font whose codes, CIDs and glyph numbers are one and the same, so text is
 * written as two-byte glyph numbers. The face's character map is first turned round into a map
 * from glyph to character, and that one map then drives both the width array and the ToUnicode
 * stream, which therefore cover the same glyphs. The dictionaries are written from the inside out:
 * the descriptor is added to the document first, then the CIDFont that refers to it, then the
 * Type0 dictionary that refers to the CIDFont.
 */
#include "pdf-extensions/font_identity.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H

#include <cstdio>
#include <map>
#include <string>

#include "core/mupdf_guard.h"

namespace pdsdk {
namespace {

constexpr int kSymbolicFlag = 4;
// A CMap allows at most 100 entries in one bfchar block.
constexpr int kEntriesPerBlock = 100;
// Codes are two bytes wide, so a glyph above this number could not be written.
constexpr int kLargestGlyph = 0xFFFF;

// Radicals, compatibility ideographs and enclosed forms that share their glyph with the
// ordinary character.
bool IsVariantForm(char32_t c) {
    return (c >= 0x2E80 && c <= 0x2FDF) || (c >= 0x3200 && c <= 0x33FF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0x2F800 && c <= 0x2FA1F);
}

// The character each glyph stands for (glyph 0 stands for none): the first one the face
// maps to it, unless that is a variant form of a later one.
std::map<unsigned, char32_t> CharacterOfGlyphs(FT_Face face) {
    // Being ordered by glyph, the map also gives the widths and the CMap entries in ascending
    // order.
    std::map<unsigned, char32_t> characters;
    FT_UInt glyph = 0;
    // FreeType walks the codes upwards and sets glyph to 0 when none is left, which ends the loop.
    for (FT_ULong code = FT_Get_First_Char(face, &glyph); glyph != 0; code = FT_Get_Next_Char(face, code, &glyph)) {
        if (glyph > kLargestGlyph)
            continue;
        const auto c = static_cast<char32_t>(code);
        auto [it, added] = characters.emplace(glyph, c);
        // If U+2F00 and U+4E00 share a glyph, the radical U+2F00 comes first and is then replaced
        // by U+4E00. With U+0020 and U+00A0 neither is a variant, so the first stays; a variant
        // that comes later never replaces anything.
        if (!added && IsVariantForm(it->second) && !IsVariantForm(c))
            it->second = c;
    }
    return characters;
}

std::string Utf16Hex(char32_t c) {
    char text[16];
    if (c < 0x10000) {
        std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(c));
    } else {
        // Beyond U+FFFF a surrogate pair is needed: for U+1F600 v is 0xF600, its upper bits 0x3D
        // give D83D and its lower ten bits 0x200 give DE00, so the text is D83DDE00.
        const char32_t v = c - 0x10000;
        std::snprintf(text, sizeof text, "%04X%04X", static_cast<unsigned>(0xD800 + (v >> 10)),
                      static_cast<unsigned>(0xDC00 + (v & 0x3FF)));
    }
    return text;
}

// The codespace range declares two-byte codes, which is why each glyph is written as exactly four
// hex digits. An empty map gives a CMap without any bfchar block.
std::string ToUnicodeCMap(const std::map<unsigned, char32_t>& characters) {
    std::string cmap =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    auto it = characters.begin();
    while (it != characters.end()) {
        std::string block;
        int count = 0;
        // The iterator carries on from block to block, so 250 characters make blocks of 100, 100
        // and 50. The entries are gathered first because their count has to stand before them.
        for (; it != characters.end() && count < kEntriesPerBlock; ++it, ++count) {
            char glyph[8];
            std::snprintf(glyph, sizeof glyph, "%04X", it->first);
            block += '<';
            block += glyph;
            block += "> <" + Utf16Hex(it->second) + ">\n";
        }
        cmap += std::to_string(count) + " beginbfchar\n" + block + "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return cmap;
}

// Unlike ToThousandths this cuts towards zero and answers 0 for an em of 0: -434 units of a
// 2048-unit em give -211, not -212.
int Thousandths(FT_Face face, long value) {
    return face->units_per_EM ? static_cast<int>(value * 1000 / face->units_per_EM) : 0;
}

}  // namespace

pdf_obj* AddIdentityFontWithoutProgram(fz_context* ctx, pdf_document* doc, fz_font* font) {
    auto* face = static_cast<FT_Face>(fz_font_ft_face(ctx, font));
    if (!face)
        fz_throw(ctx, FZ_ERROR_GENERIC, "font without a face");
    const std::map<unsigned, char32_t> characters = CharacterOfGlyphs(face);
    const char* format = FT_Get_Font_Format(face);
    // The outline format decides the descendant's subtype and whether it gets a CIDToGIDMap.
    const bool cff = format && std::string(format) == "CFF";
    std::string name = fz_font_name(ctx, font);
    for (char& c : name)
        if (c == ' ')
            c = '-';

    PdfObjPtr descriptor(pdf_new_dict(ctx, doc, 8));
    pdf_dict_put(ctx, descriptor.get(), PDF_NAME(Type), PDF_NAME(FontDescriptor));
    pdf_dict_put_name(ctx, descriptor.get(), PDF_NAME(FontName), name.c_str());
    pdf_dict_put_int(ctx, descriptor.get(), PDF_NAME(Flags), kSymbolicFlag);
    pdf_dict_put_int(ctx, descriptor.get(), PDF_NAME(ItalicAngle), 0);
    pdf_dict_put_int(ctx, descriptor.get(), PDF_NAME(Ascent), Thousandths(face, face->ascender));
    pdf_dict_put_int(ctx, descriptor.get(), PDF_NAME(Descent), Thousandths(face, face->descender));
    pdf_dict_put_int(ctx, descriptor.get(), PDF_NAME(StemV), 80);
    // The array belongs to the descriptor; the pointer is borrowed and must not be dropped.
    pdf_obj* bbox = pdf_dict_put_array(ctx, descriptor.get(), PDF_NAME(FontBBox), 4);
    pdf_array_push_int(ctx, bbox, Thousandths(face, face->bbox.xMin));
    pdf_array_push_int(ctx, bbox, Thousandths(face, face->bbox.yMin));
    pdf_array_push_int(ctx, bbox, Thousandths(face, face->bbox.xMax));
    pdf_array_push_int(ctx, bbox, Thousandths(face, face->bbox.yMax));

    PdfObjPtr cidFont(pdf_new_dict(ctx, doc, 8));
    pdf_dict_put(ctx, cidFont.get(), PDF_NAME(Type), PDF_NAME(Font));
    pdf_dict_put(ctx, cidFont.get(), PDF_NAME(Subtype), cff ? PDF_NAME(CIDFontType0) : PDF_NAME(CIDFontType2));
    pdf_dict_put_name(ctx, cidFont.get(), PDF_NAME(BaseFont), name.c_str());
    pdf_obj* info = pdf_dict_put_dict(ctx, cidFont.get(), PDF_NAME(CIDSystemInfo), 3);
    pdf_dict_put_string(ctx, info, PDF_NAME(Registry), "Adobe", 5);
    pdf_dict_put_string(ctx, info, PDF_NAME(Ordering), "Identity", 8);
    pdf_dict_put_int(ctx, info, PDF_NAME(Supplement), 0);
    // CIDToGIDMap is defined for CIDFontType2 only; Identity makes each CID the glyph number
    // itself.
    if (!cff)
        pdf_dict_put(ctx, cidFont.get(), PDF_NAME(CIDToGIDMap), PDF_NAME(Identity));
    pdf_dict_put_drop(ctx, cidFont.get(), PDF_NAME(FontDescriptor), pdf_add_object(ctx, doc, descriptor.get()));
    // Two items per glyph, its number and an array holding its one width: 36 [722]. Glyphs without
    // a character get no entry and fall back to the default width of 1000.
    pdf_obj* widths = pdf_dict_put_array(ctx, cidFont.get(), PDF_NAME(W), 2 * static_cast<int>(characters.size()));
    for (const auto& [glyph, character] : characters) {
        pdf_array_push_int(ctx, widths, glyph);
        pdf_obj* one = pdf_array_push_array(ctx, widths, 1);
        // The advance is a fraction of the em; adding 0.5 before the cast rounds it, so 0.5566
        // becomes 557.
        pdf_array_push_int(ctx, one, static_cast<int64_t>(fz_advance_glyph(ctx, font, int(glyph), 0) * 1000 + 0.5f));
    }

    const std::string cmap = ToUnicodeCMap(characters);
    FzBufferPtr cmapBytes(
        fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char*>(cmap.data()), cmap.size()));
    PdfObjPtr type0(pdf_new_dict(ctx, doc, 5));
    pdf_dict_put(ctx, type0.get(), PDF_NAME(Type), PDF_NAME(Font));
    pdf_dict_put(ctx, type0.get(), PDF_NAME(Subtype), PDF_NAME(Type0));
    pdf_dict_put_name(ctx, type0.get(), PDF_NAME(BaseFont), name.c_str());
    pdf_dict_put(ctx, type0.get(), PDF_NAME(Encoding), PDF_NAME(Identity_H));
    pdf_obj* descendants = pdf_dict_put_array(ctx, type0.get(), PDF_NAME(DescendantFonts), 1);
    pdf_array_push_drop(ctx, descendants, pdf_add_object(ctx, doc, cidFont.get()));
    // The codes are mere glyph numbers, so readers need this map to search or copy the text.
    pdf_dict_put_drop(ctx, type0.get(), PDF_NAME(ToUnicode), pdf_add_stream(ctx, doc, cmapBytes.get(), nullptr, 0));
    return pdf_add_object(ctx, doc, type0.get());
}

}  // namespace pdsdk
