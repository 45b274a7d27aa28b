/*
 * Tests and changes the look of a piece: its font, weight and slant. A font change translates
 * every character code through Unicode into the new font, and it happens whole or not at all. Bold
 * and italic share one routine, which tries three ways in turn: back to the face saved by an
 * earlier switch, then a face of the same family found on the system, and last a synthetic effect
 * in the text state. The style tests also recognise stroked or slanted text, so a synthetic style
 * can be seen and switched off again.
 */
#include "paragraphs/span_style.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>

#include "core/fonts/font_system_lookup.h"
#include "core/fonts/font_names.h"
#include "core/mupdf_guard.h"
#include "core/name_text.h"
#include "core/objects/font.h"
#include "paragraphs/char_classes.h"
#include "paragraphs/font_style.h"
#include "paragraphs/text_runs.h"
#include "pdf-extensions/font_create.h"

namespace {

using pdsdk::Lower;

// The family name without case and blanks, for telling whether two names mean one family.
std::string FamilyKey(const std::string& family) {
    // "Times New Roman" and "TimesNewRoman" both give "timesnewroman". The bytes are read as
    // unsigned char because isspace and tolower are undefined for negative values.
    std::string key;
    for (unsigned char c : family)
        if (!std::isspace(c))
            key += static_cast<char>(std::tolower(c));
    return key;
}

std::string FaceFamily(fz_context* ctx, fz_font* font) {
    // The FreeType lock is held until the name has been copied into the returned string. A font
    // without a FreeType face or family name gives an empty string.
    pdsdk::MuLock lock(ctx, FZ_LOCK_FREETYPE);
    auto* face = static_cast<FT_Face>(fz_font_ft_face(ctx, font));
    return face && face->family_name ? face->family_name : "";
}

bool IsCjkCharset(int charset) { return charset == 128 || charset == 129 || charset == 134 || charset == 136; }

// The charset a variant face of the piece's font is asked for.
int VariantCharset(const ParaTextPiece& piece, const PdfFont& font) {
    if (!font.IsCIDFont())
        return 0;
    // The collection's ordering decides first; the text is consulted only when the ordering names
    // no charset.
    const int charset = pdsdk::CharsetOfCidOrdering(font.CidOrdering());
    return charset ? charset : piece.GetCharsetByText();
}

}  // namespace

std::shared_ptr<PdfFont> FindStyledFont(const ContentObjects& holder, const PdfFont& f, int charset, bool bold,
                                        bool italic) {
    const std::string family = f.FamilyName();
    if (family.empty() || !holder.Document() || !holder.Fonts())
        return nullptr;
    pdsdk::SystemFontRequest request;
    request.family = family;
    request.weight = bold ? 700 : 400;
    request.italic = italic;
    request.codePage = pdsdk::CharsetToCodePage(charset);
    const std::optional<pdsdk::SystemFontFace> found = pdsdk::FindSystemFont(request);
    if (!found)
        return nullptr;
    fz_context* ctx = pdsdk::Ctx();
    pdf_document* doc = holder.Document();
    fz_font* face = nullptr;
    // Loading a font file can throw a MuPDF exception; TryMu turns that into a false result, and
    // no variant is returned.
    if (!pdsdk::TryMu(ctx, [&] { face = fz_new_font_from_file(ctx, nullptr, found->path.c_str(), found->index, 0); }))
        return nullptr;
    std::shared_ptr<PdfFont> result;
    // The family is read from the loaded face itself, so a substitute of another family is noticed
    // here and nothing is added to the document.
    if (FamilyKey(FaceFamily(ctx, face)) == FamilyKey(family)) {
        const pdsdk::SubstituteStyle style{bold ? 700 : 400, italic ? 12 : 0};
        pdf_obj* dict = pdsdk::AddFontFromFxFont(ctx, doc, face, charset, f.IsVertical(), &style);
        if (dict) {
            result = holder.Fonts()->GetFont(dict);
            // The reference to the new dictionary is given back once the holder's fonts have
            // supplied the PdfFont for it.
            pdf_drop_obj(ctx, dict);
        }
    }
    // Reached whether or not the family matched, so the face loaded above is released on both
    // paths.
    fz_drop_font(ctx, face);
    return result;
}

void InheritScript(const ParaTextPiece& p, int s, ParaTextPiece& n) {
    PageTextObject* text = n.TextObject();
    if ((s != kScriptSuper && s != kScriptSub) || p.script != s || !text || !p.TextObject())
        return;
    // Only y is taken from p, so the new piece keeps its place along the line.
    text->SetOrigin(text->Origin().x, p.TextObject()->Origin().y);
    n.script = s;
    const float a = text->TextState() ? text->TextState()->matrix.a : 1;
    // A matrix with a = 0 would mean dividing by zero; the font size then stays as it was.
    if (a != 0) {
        text->MutableTextState().fontSize = p.GetFontSize() / 0.62f / a;
        text->CalcBoundingBox();
    }
    n.GetBox(true);
}

bool CanEncodeAll(const ParaTextPiece& piece, const PdfFont& font) {
    const PageTextObject* text = piece.TextObject();
    const PdfFont* current = text ? text->Font() : nullptr;
    if (!current)
        return false;
    // Goes from code to Unicode in the current font, then from the first UTF-16 unit to a code in
    // the other. One character without Unicode text fails the whole piece, while a text object
    // with no characters passes.
    return std::all_of(text->Chars().begin(), text->Chars().end(), [&](const TextObjectChar& c) {
        const std::u16string unicode = current->UnicodeOf(c.code);
        return !unicode.empty() && font.CodeOf(unicode[0]) != -1;
    });
}

bool ParaTextPiece::IsBold() const {
    const PageTextObject* text = TextObject();
    const PdfFont* font = text ? text->Font() : nullptr;
    if (font) {
        if (font->FaceIsBold())
            return true;
        const std::string names =
            Lower(font->FamilyName() + " " + font->StyleName()) + " " + Lower(font->BaseFontName());
        if (names.find("bold") != std::string::npos)
            return true;
    }
    // Fill-and-stroke is how SwitchStyle synthesises bold, so this line lets such a piece be
    // switched back.
    return text && text->RenderMode() == 2;
}

bool ParaTextPiece::IsItalic() const {
    const PageTextObject* text = TextObject();
    const PdfFont* font = text ? text->Font() : nullptr;
    if (font) {
        if (FaceIsItalic(font))
            return true;
        const std::string names = Lower(font->FamilyName()) + " " + Lower(font->BaseFontName());
        if (names.find("italic") != std::string::npos)
            return true;
    }
    if (!text || !text->TextState())
        return false;
    const Matrix2x2& m = text->TextState()->matrix;
    // With a = 10, a c of 3 counts as italic, but 1 and 5 do not. When a is zero or negative no c
    // can pass. A slant made by SwitchStyle is recognised only as long as kSyntheticSlant lies
    // within these bounds.
    return m.c > 0.2f * m.a && m.c <= 0.4f * m.a;
}

bool ParaTextPiece::IsCJK() const {
    const PageTextObject* text = TextObject();
    const PdfFont* font = text ? text->Font() : nullptr;
    if (font && font->IsCIDFont() && IsCjkCharset(pdsdk::CharsetOfCidOrdering(font->CidOrdering())))
        return true;
    const int c = GetUnicodeAt(0);
    // GetUnicodeAt gives -1 for an unmapped character, which must not reach the cast to char32_t.
    return c >= 0 && IsCJKChar(static_cast<char32_t>(c));
}

int ParaTextPiece::GetCharsetByText() const { return CharsetByText(Text()); }

bool ParaTextPiece::SetFont(const std::shared_ptr<PdfFont>& font) {
    PageTextObject* text = TextObject();
    if (!text || !font || !text->Font())
        return false;
    const std::shared_ptr<PdfFont> own = holder_ ? DocumentFont(*holder_, font) : font;
    if (own.get() == text->Font())
        return true;
    // The codes are changed in a copy, so returning false halfway leaves the piece untouched. Only
    // the code of each entry is replaced; its adjustAfter, which may hold a word gap, goes along
    // unchanged.
    std::vector<TextObjectChar> chars = text->Chars();
    for (TextObjectChar& c : chars) {
        const std::u16string unicode = text->Font()->UnicodeOf(c.code);
        const int64_t code = unicode.empty() ? -1 : own->CodeOf(unicode[0]);
        if (code < 0)
            return false;
        c.code = static_cast<uint32_t>(code);
    }
    // Set only after the loop, which still needs the old font to read the old codes.
    text->MutableTextState().font = own;
    text->SetChars(std::move(chars));
    GetBox(true);
    return true;
}

namespace {

// The steps bold and italic share; bit is 1 for bold, 2 for italic.
void SwitchStyle(ParaTextPiece& piece, bool on, int bit) {
    const bool bold = bit == 1;
    if ((bold ? piece.IsBold() : piece.IsItalic()) == on)
        return;
    PageTextObject* text = piece.TextObject();
    if (!text || !text->TextState())
        return;
    auto faceHasStyle = [bold](const PdfFont* font) { return bold ? FaceIsBold(font) : FaceIsItalic(font); };
    // savedStyle tells whether the replaced face had the style. A bold face replaced when bold
    // went off is saved with 1 and comes back when bold goes on; a plain face replaced when bold
    // went on is saved with 0 and comes back when bold goes off.
    if (piece.savedFont && ((on && piece.savedStyle == bit) || (!on && piece.savedStyle == 0))) {
        const std::shared_ptr<PdfFont> saved = piece.savedFont;
        piece.SetFont(saved);
        piece.savedStyle = faceHasStyle(saved.get()) ? bit : 0;
        piece.savedFont.reset();
        return;
    }
    const std::shared_ptr<PdfFont> current = text->TextState()->font;
    if (current && piece.Holder()) {
        const int charset = VariantCharset(piece, *current);
        std::shared_ptr<PdfFont> variant = FindStyledFont(*piece.Holder(), *current, charset, bold && on, !bold && on);
        // The face is checked before SetFont changes anything. A variant without the wanted style,
        // or one that cannot show every character, leaves the piece as it was for the synthetic
        // way below.
        if (variant && faceHasStyle(variant.get()) == on && piece.SetFont(variant)) {
            // A face already saved is not overwritten, so after several switches the first one
            // replaced is still kept.
            if (!piece.savedFont) {
                piece.savedFont = current;
                if (!on)
                    piece.savedStyle |= bit;
            }
            // The piece may also carry a synthetic stroke or slant, which would go on showing over
            // the plain face.
            if (!on) {
                TextStateData& state = text->MutableTextState();
                if (bold)
                    state.renderMode = 0;
                else
                    state.matrix.c = 0;
            }
            text->CalcBoundingBox();
            piece.GetBox(true);
            return;
        }
    }
    TextStateData& state = text->MutableTextState();
    if (bold) {
        state.renderMode = on ? 2 : 0;
        // The stroke width follows the effective font size, so the added weight stays in
        // proportion at any size.
        if (on)
            text->States().graphState.MakePrivate().lineWidth = piece.GetFontSize() * kSyntheticBoldWidth;
    } else if (on) {
        // The slant is a fraction of a, which makes its angle independent of the text's scale.
        state.matrix.c = state.matrix.a * kSyntheticSlant;
    } else if (piece.IsItalic()) {
        state.matrix.c = 0;
    }
    // The text object's bounds come first, because the piece's box is rebuilt from the object.
    text->CalcBoundingBox();
    piece.GetBox(true);
}

}  // namespace

void ParaTextPiece::SetBold(bool on) { SwitchStyle(*this, on, 1); }

void ParaTextPiece::SetItalic(bool on) { SwitchStyle(*this, on, 2); }
