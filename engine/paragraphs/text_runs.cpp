/*
 * Makes the text objects an edited line needs, either from a string or by cutting an existing
 * object in two. A new object first gets the holder document's own instance of the font, and its
 * string is encoded with that same instance, so that the codes match the font in its text state. A
 * split needs no encoding: it clones the object and deals the existing codes out between the two.
 */
#include "paragraphs/text_runs.h"

#include "core/mupdf_guard.h"
#include "core/objects/font.h"
#include "core/text_encoding.h"
#include "paragraphs/char_classes.h"

std::shared_ptr<PdfFont> DocumentFont(const ContentObjects& holder, const std::shared_ptr<PdfFont>& font) {
    if (!font || !font->Dict() || !holder.Fonts())
        return font;
    pdf_document* owner = nullptr;
    // The owner stays null when MuPDF throws or the dictionary is bound to no document, and the
    // font then goes through the lookup below.
    pdsdk::TryMu(pdsdk::Ctx(), [&] { owner = pdf_get_bound_document(pdsdk::Ctx(), font->Dict()); });
    if (owner == holder.Document())
        return font;
    std::shared_ptr<PdfFont> own = holder.Fonts()->GetFont(font->Dict());
    return own ? own : font;
}

std::vector<TextObjectChar> EncodeText(const PdfFont& font, const std::u16string& text) {
    std::vector<TextObjectChar> chars;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // A surrogate pair makes one character: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
        // 0x1F600. A surrogate without its partner goes to the font as it is.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        const int64_t code = font.CodeOf(c);
        if (code >= 0)
            chars.push_back({static_cast<uint32_t>(code), 0});
    }
    return chars;
}

std::unique_ptr<PageTextObject> CreateTextObject(const ContentObjects& holder, const std::u16string& text,
                                                 const std::shared_ptr<PdfFont>& font, float size, uint32_t color,
                                                 int style) {
    auto object = std::make_unique<PageTextObject>();
    const std::shared_ptr<PdfFont> own = DocumentFont(holder, font);
    TextStateData& state = object->MutableTextState();
    state.font = own;
    state.fontSize = size;
    state.charSpace = 0;
    state.wordSpace = 0;
    state.matrix = Matrix2x2{};
    if (style & kStyleItalic)
        state.matrix.c = kSyntheticSlant;
    state.renderMode = (style & kStyleBold) ? 2 : 0;
    if (style & kStyleBold)
        object->States().graphState.MakePrivate().lineWidth = size * kSyntheticBoldWidth;
    const float r = static_cast<float>((color >> 16) & 0xFF) / 255;
    const float g = static_cast<float>((color >> 8) & 0xFF) / 255;
    const float b = static_cast<float>(color & 0xFF) / 255;
    ColorStateData& colors = object->States().colorState.MakePrivate();
    colors.SetFillColor(PaintColor::Rgb(r, g, b));
    colors.SetStrokeColor(PaintColor::Rgb(r, g, b));
    // Without a font there is nothing to encode with, so the object is returned with no
    // characters.
    object->SetChars(own ? EncodeText(*own, text) : std::vector<TextObjectChar>{});
    return object;
}

bool SplitTextObject(PageTextObject& text, int k, std::unique_ptr<PageTextObject>& tail, bool trim) {
    // Cleared before the range check, so a false return leaves tail null.
    tail.reset();
    const int count = static_cast<int>(text.CountChars());
    if (k <= 0 || k >= count)
        return false;
    int from = k;
    if (trim) {
        const uint32_t code = text.Chars()[k].code;
        const PdfFont* font = text.Font();
        const std::u16string unicode = font ? font->UnicodeOf(code) : std::u16string();
        // A code the font has no Unicode for is itself tested as the character.
        const char32_t c = unicode.empty() ? code : unicode[0];
        // One blank at most is dropped, and it ends up in neither object. If it was the last
        // character, tail has no characters but the split still succeeds.
        if (IsBlank(c))
            from = k + 1;
    }
    // Measured before SetChars shortens the text below. When from equals count there is no
    // position to read, so the full advance gives the start.
    const auto& positions = text.CharPositions();
    const float along = from < count ? positions[from].start : text.Advance();
    const fz_point start =
        fz_transform_point(text.IsVertical() ? fz_make_point(0, along) : fz_make_point(along, 0), text.TextMatrix());
    tail.reset(static_cast<PageTextObject*>(text.Clone().release()));
    std::vector<TextObjectChar> rest(text.Chars().begin() + from, text.Chars().end());
    tail->SetChars(std::move(rest));
    tail->SetOrigin(start.x, start.y);
    tail->CalcBoundingBox();
    std::vector<TextObjectChar> head(text.Chars().begin(), text.Chars().begin() + k);
    text.SetChars(std::move(head));
    return true;
}
