/*
 * Answers questions about a PDF font by asking the model's PdfFont of its dictionary. Bind gathers
 * the PDF, the reference, the dictionary and the model font into one binding, and Load makes a
 * wrapper only when that succeeds. Accessors reach the binding through Follow, which looks the
 * font up again once the document holds another PDF, so a plain getter can move the wrapper. Text
 * getters keep their result in a member, and the pointer they return lasts until that member is
 * next written.
 */
#include "implementation/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "pdf-extensions/font_standard.h"
#include "implementation/document.h"
#include "core/fonts/font_names.h"
#include "core/name_text.h"
#include "implementation/font_rebind.h"
#include "core/text_encoding.h"

using namespace pdsdk;

namespace {

pdf_obj* FontDictOf(const auto& binding) { return binding.ref ? binding.ref.get() : binding.dict.get(); }

FT_Face FaceOf(const PdfFont& font) {
    fz_font* face = font.Face();
    return face ? static_cast<FT_Face>(fz_font_ft_face(Ctx(), face)) : nullptr;
}

}  // namespace

FontImpl::FontImpl(DocumentImpl* document, Binding binding) : document_(document), binding_(std::move(binding)) {}

// Writes *out only after every check has passed, so a failed call leaves the caller's binding as
// it was.
bool FontImpl::Bind(DocumentImpl* document, pdf_obj* fontDict, Binding* out) {
    if (!document || !document->Pdf() || !fontDict)
        return false;
    fz_context* ctx = Ctx();
    pdf_document* pdf = document->Pdf();
    pdf_document* keptPdf = nullptr;
    pdf_obj* ref = nullptr;
    pdf_obj* dict = nullptr;
    const bool ok = TryMu(ctx, [&] {
        keptPdf = pdf_keep_document(ctx, pdf);
        dict = pdf_keep_obj(ctx, pdf_resolve_indirect_chain(ctx, fontDict));
        if (!pdf_is_dict(ctx, dict))
            fz_throw(ctx, FZ_ERROR_GENERIC, "not a font dictionary");
        // A dictionary that is an object of the file is named by reference, even when the
        // caller handed it over resolved.
        const int num = pdf_is_indirect(ctx, fontDict) ? pdf_to_num(ctx, fontDict) : pdf_obj_parent_num(ctx, dict);
        // A dictionary nested in another object reports the enclosing object's number, so the new
        // reference counts only if it resolves to this very dictionary. Otherwise it is dropped
        // and the font is treated as a direct object.
        if (num > 0 && num < pdf_xref_len(ctx, pdf)) {
            ref = pdf_new_indirect(ctx, pdf, num, 0);
            if (pdf_resolve_indirect(ctx, ref) != dict) {
                pdf_drop_obj(ctx, ref);
                ref = nullptr;
            }
        }
    });
    // The smart pointers take over the kept references before ok is looked at, so a failed attempt
    // releases them too.
    Binding binding{PdfDocumentPtr(keptPdf), PdfObjPtr(ref), PdfObjPtr(dict), nullptr};
    if (!ok)
        return false;
    // A dictionary MuPDF cannot load gives the model's stand-in font, which has no dictionary.
    binding.font = document->ModelFonts().GetFont(ref ? ref : dict);
    if (!binding.font || !binding.font->Dict())
        return false;
    *out = std::move(binding);
    return true;
}

std::unique_ptr<FontImpl> FontImpl::Load(DocumentImpl* document, pdf_obj* fontDict) {
    Binding binding;
    if (!Bind(document, fontDict, &binding))
        return nullptr;
    return std::unique_ptr<FontImpl>(new FontImpl(document, std::move(binding)));
}

FontImpl::~FontImpl() = default;

void FontImpl::Follow() {
    pdf_document* current = document_->Pdf();
    // A PDF that was already searched is not searched again, so a font missing from it costs one
    // search and not one on each call. Holding that PDF also keeps its address from being reused,
    // which this pointer comparison relies on.
    if (!current || current == binding_.pdf.get() || current == searchedPdf_.get())
        return;
    fz_context* ctx = Ctx();
    pdf_document* searched = nullptr;
    TryMu(ctx, [&] { searched = pdf_keep_document(ctx, current); });
    searchedPdf_.reset(searched);
    PdfObjPtr found(FindFontIn(ctx, current, binding_.dict.get()));
    Binding moved;
    if (found && Bind(document_, found.get(), &moved))
        binding_ = std::move(moved);
}

// The reference is good until a later Follow replaces the binding; LibraryFont shares ownership
// for callers that keep the font longer.
PdfFont& FontImpl::Font() {
    Follow();
    return *binding_.font;
}

pdf_obj* FontImpl::FontDict() {
    Follow();
    return FontDictOf(binding_);
}

pdf_font_desc* FontImpl::Desc() {
    Follow();
    return binding_.font->Desc();
}

std::shared_ptr<PdfFont> FontImpl::LibraryFont() {
    Follow();
    return binding_.font;
}

bool FontImpl::Wraps(pdf_obj* dict) {
    Follow();
    return dict && dict == binding_.dict.get();
}

std::string FontImpl::Subtype() {
    fz_context* ctx = Ctx();
    pdf_obj* dict = Font().Dict();
    const char* name = nullptr;
    TryMu(ctx, [&] { name = pdf_dict_get_name(ctx, dict, PDF_NAME(Subtype)); });
    return name ? name : "";
}

int FontImpl::GetFontType() {
    // The model settles Type 3 and CID fonts. Of the rest, the Subtype TrueType gives 2 and
    // everything else, a missing or unreadable Subtype included, gives 1.
    if (Font().IsType3())
        return 3;
    if (Font().IsCIDFont())
        return 4;
    return Subtype() == "TrueType" ? 2 : 1;
}

int FontImpl::GetFlags() { return Font().Flags(); }

int FontImpl::IsEmbedded() { return Font().IsEmbedded() ? 1 : 0; }

int FontImpl::GetCharset() { return Font().IsCIDFont() ? CharsetOfCidOrdering(Font().CidOrdering()) : 0; }

int FontImpl::IsItalic() {
    if (Font().FaceIsItalic() || Contains(Lower(Font().StyleName()), "italic"))
        return 1;
    const std::string family = Lower(Font().FamilyName());
    return Contains(family, "italic") || Contains(family, "oblique") ? 1 : 0;
}

int FontImpl::IsBold() {
    if (Font().FaceIsBold() || Contains(Lower(Font().FamilyName()), "bold"))
        return 1;
    // Catches names such as Arial-BoldMT when the family name alone does not say bold.
    return Contains(Lower(Font().BaseFontName()), "bold") ? 1 : 0;
}

int FontImpl::IsVertical() { return Font().IsVertical() ? 1 : 0; }

// Two wrappers are the same font when they hold the same PdfFont object; null or another
// implementation of IPDF_Font answers 0.
int FontImpl::IsSameFont(IPDF_Font* other) {
    auto* font = dynamic_cast<FontImpl*>(other);
    return font && &font->Font() == &Font() ? 1 : 0;
}

int FontImpl::CanShowChar(uint32_t unicode) {
    std::lock_guard<std::mutex> guard(lock_);
    const int64_t code = Font().CodeOf(static_cast<char32_t>(unicode));
    if (code < 0)
        return 0;
    const auto c = static_cast<uint32_t>(code);
    // Glyph 0 is the missing-glyph shape, and a character without width also counts as one that
    // cannot be shown.
    return Font().GlyphOf(c) > 0 && Font().HorizontalWidth(c) > 0 ? 1 : 0;
}

const char16_t* FontImpl::GetPsName() {
    FT_Face face = FaceOf(Font());
    std::string name;
    if (face) {
        // FreeType reads the name table on first request: it runs under MuPDF's FreeType lock.
        const MuLock freetype(Ctx(), FZ_LOCK_FREETYPE);
        const char* psName = FT_Get_Postscript_Name(face);
        // Copied while the lock is held, since the text belongs to the face.
        name = psName ? psName : "";
    }
    psName_ = Utf8ToUtf16(MapChineseFamilyName(name));
    return psName_.c_str();
}

const char16_t* FontImpl::GetFamilyName() {
    familyName_ = Utf8ToUtf16(MapChineseFamilyName(Font().FamilyName()));
    return familyName_.c_str();
}

const char16_t* FontImpl::GetBaseFontName() {
    baseFontName_ = Utf8ToUtf16(MapChineseFamilyName(Font().BaseFontName()));
    return baseFontName_.c_str();
}

const char* FontImpl::GetBaseFontNameUtf8() {
    baseFontNameUtf8_ = Utf16ToUtf8(GetBaseFontName());
    return baseFontNameUtf8_.c_str();
}

float FontImpl::GetLineHeight(float fontSize) {
    const int ascent = static_cast<int>(Font().Ascent());
    const int descent = static_cast<int>(Font().Descent());
    // Without distinct ascent and descent the font gives no line height of its own.
    if (ascent == descent)
        return fontSize;
    // Descent is normally negative, so subtracting it adds: ascent 750, descent -250 and size 12
    // give a range of 1000 and shares of 9 and 3, together 12.
    const float range = static_cast<float>(ascent - descent);
    return fontSize * static_cast<float>(ascent) / range - fontSize * static_cast<float>(descent) / range;
}

// Widths count thousandths of the font size, so 500 gives 0.5.
float FontImpl::GetCharWidth(uint32_t code) { return Font().HorizontalWidth(code) / 1000.0f; }

IPDF_Font* FontImpl::GetStandardEquivalent(int charset) {
    std::string family = Font().FamilyName();
    // Drops a subset tag: ABCDEF+Arial becomes Arial, while a name that starts with the plus stays
    // whole.
    const size_t plus = family.find('+');
    if (plus != std::string::npos && plus > 0)
        family = family.substr(plus + 1);
    const bool bold = IsBold() != 0;
    const bool italic = IsItalic() != 0;
    if (Contains(family, "MinionPro")) {
        const char* name = bold && italic ? "Times-BoldItalic"
                           : bold         ? "Times-Bold"
                           : italic       ? "Times-Italic"
                                          : "Times-Roman";
        return document_->AddStandardFont(name, kEncodingWinAnsi);
    }
    return document_->AddSubstituteFont(family.c_str(), GetFlags(), bold ? 700 : 400, italic ? 14 : 0, charset,
                                        IsVertical());
}
