#include "sdk/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <functional>

#include "pdf-extensions/font_standard.h"
#include "sdk/document.h"
#include "sdk/font_names.h"
#include "sdk/text_encoding.h"

using namespace pdsdk;

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

FT_Face FaceOf(pdf_font_desc* desc) {
    return desc && desc->font ? static_cast<FT_Face>(fz_font_ft_face(Ctx(), desc->font)) : nullptr;
}

// Calls visit(code, value) for every one-to-one mapping of the CMap and of the CMaps it
// uses, up to a bound that no real font reaches (a hostile CMap may declare huge ranges).
void ForEachMapping(const pdf_cmap* cmap, const std::function<void(uint32_t, uint32_t)>& visit) {
    constexpr uint64_t kMaxMappings = 1u << 21;
    uint64_t visited = 0;
    const auto visitRange = [&](uint32_t low, uint32_t high, uint32_t out) {
        for (uint64_t c = low; c <= high && visited < kMaxMappings; ++c, ++visited)
            visit(static_cast<uint32_t>(c), static_cast<uint32_t>(out + (c - low)));
    };
    for (int depth = 0; cmap && depth < 8; ++depth, cmap = cmap->usecmap) {
        for (int i = 0; i < cmap->rlen; ++i)
            visitRange(cmap->ranges[i].low, cmap->ranges[i].high, cmap->ranges[i].out);
        for (int i = 0; i < cmap->xlen; ++i)
            visitRange(cmap->xranges[i].low, cmap->xranges[i].high, cmap->xranges[i].out);
        for (int i = 0; i < cmap->mlen; ++i) {
            const uint32_t at = cmap->mranges[i].out;
            if (cmap->dict && at + 1 < static_cast<uint32_t>(cmap->dlen) && cmap->dict[at] == 1)
                visit(cmap->mranges[i].low, static_cast<uint32_t>(cmap->dict[at + 1]));
        }
    }
}

}  // namespace

CPDSDK_Font::CPDSDK_Font(CPDSDK_DocumentImpl* document, pdf_obj* ref, pdf_obj* dict, pdf_font_desc* desc)
    : document_(document), ref_(ref), dict_(dict), desc_(desc) {}

std::unique_ptr<CPDSDK_Font> CPDSDK_Font::Load(CPDSDK_DocumentImpl* document, pdf_obj* fontDict) {
    if (!document || !document->Pdf() || !fontDict)
        return nullptr;
    fz_context* ctx = Ctx();
    pdf_document* pdf = document->Pdf();
    pdf_obj* ref = nullptr;
    pdf_obj* dict = nullptr;
    pdf_font_desc* desc = nullptr;
    const bool ok = TryMu(ctx, [&] {
        dict = pdf_keep_obj(ctx, pdf_resolve_indirect_chain(ctx, fontDict));
        if (!pdf_is_dict(ctx, dict))
            fz_throw(ctx, FZ_ERROR_GENERIC, "not a font dictionary");
        // A dictionary that is an object of the file is named by reference, even when the
        // caller handed it over resolved.
        const int num = pdf_is_indirect(ctx, fontDict) ? pdf_to_num(ctx, fontDict) : pdf_obj_parent_num(ctx, dict);
        if (num > 0 && num < pdf_xref_len(ctx, pdf)) {
            ref = pdf_new_indirect(ctx, pdf, num, 0);
            if (pdf_resolve_indirect(ctx, ref) != dict) {
                pdf_drop_obj(ctx, ref);
                ref = nullptr;
            }
        }
        desc = pdf_load_font(ctx, pdf, nullptr, dict);
    });
    if (!ok) {
        pdf_drop_obj(ctx, ref);
        pdf_drop_obj(ctx, dict);
        return nullptr;
    }
    return std::unique_ptr<CPDSDK_Font>(new CPDSDK_Font(document, ref, dict, desc));
}

CPDSDK_Font::~CPDSDK_Font() { pdf_drop_font(Ctx(), desc_); }

std::string CPDSDK_Font::DictName(pdf_obj* key) const {
    fz_context* ctx = Ctx();
    const char* name = nullptr;
    TryMu(ctx, [&] { name = pdf_dict_get_name(ctx, dict_.get(), key); });
    return name ? name : "";
}

std::string CPDSDK_Font::BaseFontBytes() const { return DictName(PDF_NAME(BaseFont)); }

std::string CPDSDK_Font::FaceFamilyName() const {
    FT_Face face = FaceOf(desc_);
    return face && face->family_name ? face->family_name : "";
}

int CPDSDK_Font::GetFontType() {
    const std::string subtype = DictName(PDF_NAME(Subtype));
    if (subtype == "TrueType")
        return 2;
    if (subtype == "Type3")
        return 3;
    if (subtype == "Type0")
        return 4;
    return 1;
}

int CPDSDK_Font::GetFlags() { return desc_->flags; }

int CPDSDK_Font::IsEmbedded() { return GetFontType() == 3 || desc_->is_embedded ? 1 : 0; }

int CPDSDK_Font::GetCharset() {
    if (GetFontType() != 4)
        return 0;
    fz_context* ctx = Ctx();
    std::string ordering;
    const char* text = nullptr;
    TryMu(ctx, [&] {
        pdf_obj* descendant = pdf_array_get(ctx, pdf_dict_get(ctx, dict_.get(), PDF_NAME(DescendantFonts)), 0);
        text = pdf_dict_get_text_string(ctx, pdf_dict_get(ctx, descendant, PDF_NAME(CIDSystemInfo)),
                                        PDF_NAME(Ordering));
    });
    ordering = text ? text : "";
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
    if (FT_Face face = FaceOf(desc_)) {
        if (face->style_flags & FT_STYLE_FLAG_ITALIC)
            return 1;
        if (face->style_name && Contains(Lower(face->style_name), "italic"))
            return 1;
    }
    const std::string family = Lower(FaceFamilyName());
    return Contains(family, "italic") || Contains(family, "oblique") ? 1 : 0;
}

int CPDSDK_Font::IsBold() {
    FT_Face face = FaceOf(desc_);
    if (face && (face->style_flags & FT_STYLE_FLAG_BOLD))
        return 1;
    if (Contains(Lower(FaceFamilyName()), "bold"))
        return 1;
    return Contains(Lower(BaseFontBytes()), "bold") ? 1 : 0;
}

int CPDSDK_Font::IsVertical() { return desc_->wmode ? 1 : 0; }

int CPDSDK_Font::IsSameFont(IPDF_Font* other) {
    auto* font = dynamic_cast<CPDSDK_Font*>(other);
    return font && font->dict_.get() == dict_.get() ? 1 : 0;
}

int CPDSDK_Font::CidOf(uint32_t code) const {
    return desc_->encoding ? pdf_lookup_cmap(desc_->encoding, code) : static_cast<int>(code);
}

int64_t CPDSDK_Font::CodeOf(char32_t unicode) {
    if (!codesBuilt_) {
        codesBuilt_ = true;
        // MuPDF keeps the Unicode maps by CID: go back from CIDs to the lowest code of each.
        std::unordered_map<uint32_t, uint32_t> codeOfCid;
        ForEachMapping(desc_->encoding, [&](uint32_t code, uint32_t cid) { codeOfCid.emplace(cid, code); });
        const auto remember = [&](uint32_t cid, uint32_t value) {
            const auto code = codeOfCid.find(cid);
            if (code == codeOfCid.end() || value == 0 || value == 0xFFFD)
                return;
            const auto [slot, added] = codeOfUnicode_.emplace(static_cast<char32_t>(value), code->second);
            if (!added && code->second < slot->second)
                slot->second = code->second;
        };
        if (desc_->to_unicode) {
            ForEachMapping(desc_->to_unicode, remember);
        } else {
            for (size_t cid = 0; cid < desc_->cid_to_ucs_len; ++cid)
                remember(static_cast<uint32_t>(cid), desc_->cid_to_ucs[cid]);
        }
    }
    const auto found = codeOfUnicode_.find(unicode);
    return found == codeOfUnicode_.end() ? -1 : static_cast<int64_t>(found->second);
}

int CPDSDK_Font::CanShowChar(uint32_t unicode) {
    std::lock_guard<std::mutex> guard(lock_);
    const int64_t code = CodeOf(static_cast<char32_t>(unicode));
    if (code < 0)
        return 0;
    fz_context* ctx = Ctx();
    const int cid = CidOf(static_cast<uint32_t>(code));
    int glyph = 0;
    int width = 0;
    TryMu(ctx, [&] {
        glyph = pdf_font_cid_to_gid(ctx, desc_, cid);
        width = pdf_lookup_hmtx(ctx, desc_, cid).w;
    });
    return glyph > 0 && width > 0 ? 1 : 0;
}

const char16_t* CPDSDK_Font::GetPsName() {
    FT_Face face = FaceOf(desc_);
    const char* name = face ? FT_Get_Postscript_Name(face) : nullptr;
    psName_ = Utf8ToUtf16(MapChineseFamilyName(name ? name : ""));
    return psName_.c_str();
}

const char16_t* CPDSDK_Font::GetFamilyName() {
    familyName_ = Utf8ToUtf16(MapChineseFamilyName(FaceFamilyName()));
    return familyName_.c_str();
}

const char16_t* CPDSDK_Font::GetBaseFontName() {
    baseFontName_ = Utf8ToUtf16(MapChineseFamilyName(BaseFontBytes()));
    return baseFontName_.c_str();
}

const char* CPDSDK_Font::GetBaseFontNameUtf8() {
    baseFontNameUtf8_ = Utf16ToUtf8(GetBaseFontName());
    return baseFontNameUtf8_.c_str();
}

float CPDSDK_Font::GetLineHeight(float fontSize) {
    const int ascent = static_cast<int>(desc_->ascent);
    const int descent = static_cast<int>(desc_->descent);
    // Without distinct ascent and descent the font gives no line height of its own.
    if (ascent == descent)
        return fontSize;
    const float range = static_cast<float>(ascent - descent);
    return fontSize * static_cast<float>(ascent) / range - fontSize * static_cast<float>(descent) / range;
}

float CPDSDK_Font::GetCharWidth(uint32_t code) {
    fz_context* ctx = Ctx();
    const int cid = CidOf(code);
    int width = 0;
    TryMu(ctx, [&] { width = pdf_lookup_hmtx(ctx, desc_, cid).w; });
    return static_cast<float>(width) / 1000.0f;
}

IPDF_Font* CPDSDK_Font::GetStandardEquivalent(int charset) {
    std::string family = FaceFamilyName();
    const size_t plus = family.find('+');
    if (plus != std::string::npos && plus > 0)
        family = family.substr(plus + 1);
    const bool bold = IsBold() != 0;
    const bool italic = IsItalic() != 0;
    if (Contains(family, "MinionPro")) {
        const char* name = bold && italic ? "Times-BoldItalic" : bold ? "Times-Bold" : italic ? "Times-Italic" : "Times-Roman";
        return document_->AddStandardFont(name, kEncodingWinAnsi);
    }
    return document_->AddSubstituteFont(family.c_str(), GetFlags(), bold ? 700 : 400, italic ? 14 : 0, charset,
                                        IsVertical());
}
