#include "paragraphs/text_runs.h"

#include "core/mupdf_guard.h"
#include "core/objects/font.h"
#include "core/text_encoding.h"
#include "paragraphs/char_classes.h"

std::shared_ptr<CPDF_Font> DocumentFont(const CPDF_PageObjects& holder, const std::shared_ptr<CPDF_Font>& font) {
    if (!font || !font->Dict() || !holder.Fonts())
        return font;
    pdf_document* owner = nullptr;
    pdsdk::TryMu(pdsdk::Ctx(), [&] { owner = pdf_get_bound_document(pdsdk::Ctx(), font->Dict()); });
    if (owner == holder.Document())
        return font;
    std::shared_ptr<CPDF_Font> own = holder.Fonts()->GetFont(font->Dict());
    return own ? own : font;
}

std::vector<CPDF_TextChar> EncodeText(const CPDF_Font& font, const std::u16string& text) {
    std::vector<CPDF_TextChar> chars;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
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

std::unique_ptr<CPDF_TextObject> CreateTextObject(const CPDF_PageObjects& holder, const std::u16string& text,
                                                  const std::shared_ptr<CPDF_Font>& font, float size, uint32_t color,
                                                  int style) {
    auto object = std::make_unique<CPDF_TextObject>();
    const std::shared_ptr<CPDF_Font> own = DocumentFont(holder, font);
    CPDF_TextStateData& state = object->MutableTextState();
    state.font = own;
    state.fontSize = size;
    state.charSpace = 0;
    state.wordSpace = 0;
    state.matrix = CPDF_TextMatrix{};
    if (style & kStyleItalic)
        state.matrix.c = kSyntheticSlant;
    state.renderMode = (style & kStyleBold) ? 2 : 0;
    if (style & kStyleBold)
        object->States().graphState.MakePrivate().lineWidth = size * kSyntheticBoldWidth;
    const float r = static_cast<float>((color >> 16) & 0xFF) / 255;
    const float g = static_cast<float>((color >> 8) & 0xFF) / 255;
    const float b = static_cast<float>(color & 0xFF) / 255;
    CPDF_ColorStateData& colors = object->States().colorState.MakePrivate();
    colors.SetFillColor(CPDF_Color::Rgb(r, g, b));
    colors.SetStrokeColor(CPDF_Color::Rgb(r, g, b));
    object->SetChars(own ? EncodeText(*own, text) : std::vector<CPDF_TextChar>{});
    return object;
}

bool SplitTextObject(CPDF_TextObject& text, int k, std::unique_ptr<CPDF_TextObject>& tail, bool trim) {
    tail.reset();
    const int count = static_cast<int>(text.CountChars());
    if (k <= 0 || k >= count)
        return false;
    int from = k;
    if (trim) {
        const uint32_t code = text.Chars()[k].code;
        const CPDF_Font* font = text.Font();
        const std::u16string unicode = font ? font->UnicodeOf(code) : std::u16string();
        const char32_t c = unicode.empty() ? code : unicode[0];
        if (IsBlank(c))
            from = k + 1;
    }
    const auto& positions = text.CharPositions();
    const float along = from < count ? positions[from].start : text.Advance();
    const fz_point start =
        fz_transform_point(text.IsVertical() ? fz_make_point(0, along) : fz_make_point(along, 0), text.TextMatrix());
    tail.reset(static_cast<CPDF_TextObject*>(text.Clone().release()));
    std::vector<CPDF_TextChar> rest(text.Chars().begin() + from, text.Chars().end());
    tail->SetChars(std::move(rest));
    tail->SetOrigin(start.x, start.y);
    tail->CalcBoundingBox();
    std::vector<CPDF_TextChar> head(text.Chars().begin(), text.Chars().begin() + k);
    text.SetChars(std::move(head));
    return true;
}
