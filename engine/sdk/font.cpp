/*
 * Answers questions about one font dictionary of a document. Load settles which object the font is
 * and gets the shared model font from the document; most getters then read that model font, while
 * the PostScript name comes from the FreeType face and the subtype from the dictionary. Text
 * getters return a pointer into a member string, valid only until a call refills that string or
 * the wrapper is destroyed.
 */
#include "sdk/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>

#include "pdf-extensions/font_standard.h"
#include "sdk/document.h"
#include "sdk/font_names.h"
#include "sdk/text_encoding.h"

using namespace pdsdk;

namespace {

// The lambda takes unsigned char because tolower is undefined for negative values, which bytes
// above 127 would be as signed char.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

FT_Face FaceOf(const CPDF_Font& font) {
    fz_font* face = font.Face();
    return face ? static_cast<FT_Face>(fz_font_ft_face(Ctx(), face)) : nullptr;
}

}  // namespace

CPDSDK_Font::CPDSDK_Font(CPDSDK_DocumentImpl* document, pdf_obj* ref, pdf_obj* dict, std::shared_ptr<CPDF_Font> font)
    : document_(document), ref_(ref), dict_(dict), font_(std::move(font)) {}

std::unique_ptr<CPDSDK_Font> CPDSDK_Font::Load(CPDSDK_DocumentImpl* document, pdf_obj* fontDict) {
    if (!document || !document->Pdf() || !fontDict)
        return nullptr;
    fz_context* ctx = Ctx();
    pdf_document* pdf = document->Pdf();
    pdf_obj* ref = nullptr;
    pdf_obj* dict = nullptr;
    const bool ok = TryMu(ctx, [&] {
        // Keeps a reference of its own, which dictHolder later takes over.
        dict = pdf_keep_obj(ctx, pdf_resolve_indirect_chain(ctx, fontDict));
        if (!pdf_is_dict(ctx, dict))
            fz_throw(ctx, FZ_ERROR_GENERIC, "not a font dictionary");
        // A dictionary that is an object of the file is named by reference, even when the
        // caller handed it over resolved.
        const int num = pdf_is_indirect(ctx, fontDict) ? pdf_to_num(ctx, fontDict) : pdf_obj_parent_num(ctx, dict);
        // Number 0 means the dictionary belongs to no numbered object, and a number past the table
        // cannot name one.
        if (num > 0 && num < pdf_xref_len(ctx, pdf)) {
            ref = pdf_new_indirect(ctx, pdf, num, 0);
            // A parent number names the enclosing object, which need not be the font itself. For a
            // dictionary nested inside object 12, the reference to 12 resolves to something else,
            // so it is dropped and the font stays a direct object.
            if (pdf_resolve_indirect(ctx, ref) != dict) {
                pdf_drop_obj(ctx, ref);
                ref = nullptr;
            }
        }
    });
    // Both holders take over before ok is tested, so a throw halfway through still releases what
    // was obtained.
    PdfObjPtr refHolder(ref);
    PdfObjPtr dictHolder(dict);
    if (!ok)
        return nullptr;
    // A dictionary MuPDF cannot load gives the model's stand-in font, which has no dictionary.
    std::shared_ptr<CPDF_Font> font = document->ModelFonts().GetFont(ref ? ref : dict);
    if (!font || !font->Dict())
        return nullptr;
    return std::unique_ptr<CPDSDK_Font>(
        new CPDSDK_Font(document, refHolder.release(), dictHolder.release(), std::move(font)));
}

CPDSDK_Font::~CPDSDK_Font() = default;

std::string CPDSDK_Font::Subtype() const {
    fz_context* ctx = Ctx();
    const char* name = nullptr;
    TryMu(ctx, [&] { name = pdf_dict_get_name(ctx, dict_.get(), PDF_NAME(Subtype)); });
    return name ? name : "";
}

// The model font decides first: 3 for Type 3, 4 for CID fonts. Only simple fonts are told apart by
// /Subtype, with 2 for TrueType and 1 for anything else.
int CPDSDK_Font::GetFontType() {
    if (font_->IsType3())
        return 3;
    if (font_->IsCIDFont())
        return 4;
    return Subtype() == "TrueType" ? 2 : 1;
}

int CPDSDK_Font::GetFlags() { return font_->Flags(); }

int CPDSDK_Font::IsEmbedded() { return font_->IsEmbedded() ? 1 : 0; }

// Derived from the CID ordering alone: simple fonts and other orderings, such as Identity, give 0.
int CPDSDK_Font::GetCharset() {
    if (!font_->IsCIDFont())
        return 0;
    const std::string& ordering = font_->CidOrdering();
    if (ordering == "GB1")
        return 134;
    if (ordering == "CNS1")
        return 136;
    if (ordering == "Japan1")
        return 128;
    if (ordering == "Korea1")
        return 129;
    return 0;
}

int CPDSDK_Font::IsItalic() {
    if (font_->FaceIsItalic() || Contains(Lower(font_->StyleName()), "italic"))
        return 1;
    const std::string family = Lower(font_->FamilyName());
    return Contains(family, "italic") || Contains(family, "oblique") ? 1 : 0;
}

// Matches parts of names, so a family called Semibold counts as bold too.
int CPDSDK_Font::IsBold() {
    if (font_->FaceIsBold() || Contains(Lower(font_->FamilyName()), "bold"))
        return 1;
    return Contains(Lower(font_->BaseFontName()), "bold") ? 1 : 0;
}

int CPDSDK_Font::IsVertical() { return font_->IsVertical() ? 1 : 0; }

// Compares the shared model fonts, so two wrappers around the same one are equal. Null or another
// IPDF_Font class gives 0.
int CPDSDK_Font::IsSameFont(IPDF_Font* other) {
    auto* font = dynamic_cast<CPDSDK_Font*>(other);
    return font && font->font_ == font_ ? 1 : 0;
}

int CPDSDK_Font::CanShowChar(uint32_t unicode) {
    std::lock_guard<std::mutex> guard(lock_);
    const int64_t code = font_->CodeOf(static_cast<char32_t>(unicode));
    if (code < 0)
        return 0;
    const auto c = static_cast<uint32_t>(code);
    // Glyph 0 is the missing-glyph shape, so it does not count as showing the character, and
    // neither does a glyph without width.
    return font_->GlyphOf(c) > 0 && font_->HorizontalWidth(c) > 0 ? 1 : 0;
}

const char16_t* CPDSDK_Font::GetPsName() {
    FT_Face face = FaceOf(*font_);
    const char* name = face ? FT_Get_Postscript_Name(face) : nullptr;
    psName_ = Utf8ToUtf16(MapChineseFamilyName(name ? name : ""));
    return psName_.c_str();
}

const char16_t* CPDSDK_Font::GetFamilyName() {
    familyName_ = Utf8ToUtf16(MapChineseFamilyName(font_->FamilyName()));
    return familyName_.c_str();
}

const char16_t* CPDSDK_Font::GetBaseFontName() {
    baseFontName_ = Utf8ToUtf16(MapChineseFamilyName(font_->BaseFontName()));
    return baseFontName_.c_str();
}

const char* CPDSDK_Font::GetBaseFontNameUtf8() {
    // Goes through GetBaseFontName, so it also refills baseFontName_ and ends the life of a
    // pointer returned from there earlier.
    baseFontNameUtf8_ = Utf16ToUtf8(GetBaseFontName());
    return baseFontNameUtf8_.c_str();
}

float CPDSDK_Font::GetLineHeight(float fontSize) {
    const int ascent = static_cast<int>(font_->Ascent());
    const int descent = static_cast<int>(font_->Descent());
    // Without distinct ascent and descent the font gives no line height of its own.
    if (ascent == descent)
        return fontSize;
    const float range = static_cast<float>(ascent - descent);
    // With ascent 800, descent -200 and size 12 the range is 1000, and 9.6 - (-2.4) gives 12.
    return fontSize * static_cast<float>(ascent) / range - fontSize * static_cast<float>(descent) / range;
}

// Model widths are in thousandths of the font size: 500 becomes 0.5.
float CPDSDK_Font::GetCharWidth(uint32_t code) { return font_->HorizontalWidth(code) / 1000.0f; }

IPDF_Font* CPDSDK_Font::GetStandardEquivalent(int charset) {
    std::string family = font_->FamilyName();
    const size_t plus = family.find('+');
    // Cuts a subset prefix, so ABCDEF+MinionPro becomes MinionPro. A plus sign in first place has
    // no prefix before it and stays.
    if (plus != std::string::npos && plus > 0)
        family = family.substr(plus + 1);
    const bool bold = IsBold() != 0;
    const bool italic = IsItalic() != 0;
    if (Contains(family, "MinionPro")) {
        const char* name = bold && italic ? "Times-BoldItalic" : bold ? "Times-Bold" : italic ? "Times-Italic" : "Times-Roman";
        return document_->AddStandardFont(name, kEncodingWinAnsi);
    }
    // Other families are requested by traits: weight 700 or 400, and slant 14 or 0.
    return document_->AddSubstituteFont(family.c_str(), GetFlags(), bold ? 700 : 400, italic ? 14 : 0, charset,
                                        IsVertical());
}
