/*
 * Turns a text object's character codes and extents into text and coordinates, and compares how
 * two objects are painted. CharUnicode is where a code becomes Unicode text, and both the text
 * reader and the blank test go through it. The geometry is worked out in text space and then
 * mapped by the object's text matrix, so a form's own matrix is still to be applied by the caller.
 * Nothing is cached, and the only thing changed is the string handed to GetTextObjectText.
 */
#include "invoice/invoice_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/objects/font.h"
#include "core/objects/text_object.h"

namespace {

constexpr char16_t kSpace = u' ';
constexpr char16_t kIdeographicSpace = u'\u3000';

// The fill colour and alpha as one value: alpha, red, green and blue bytes.
uint32_t PackedFill(const PageTextObject& object) {
    const ColorStateData* colors = object.ColorState();
    const int rgb = colors ? colors->fillRGB : 0;  // an object without colours paints black
    const GeneralStateData* general = object.GeneralState();
    // Rounding to a byte makes nearly equal alphas compare as equal: 0.5 gives 127.5, which rounds
    // to 128. An object without general state counts as opaque.
    const auto alpha = static_cast<uint32_t>(general ? std::lround(general->fillAlpha * 255) : 255);
    // Red sits in the lowest byte of fillRGB and blue in the third, so the bytes change places on
    // the way into the result.
    const auto red = static_cast<uint32_t>(rgb & 0xFF);
    const auto green = static_cast<uint32_t>((rgb >> 8) & 0xFF);
    const auto blue = static_cast<uint32_t>((rgb >> 16) & 0xFF);
    return (alpha & 0xFF) << 24 | red << 16 | green << 8 | blue;
}

}  // namespace

std::u16string CharUnicode(const PageTextObject& object, size_t index) {
    const PdfFont* font = object.Font();
    return font && index < object.CountChars() ? font->UnicodeOf(object.Chars()[index].code) : std::u16string();
}

void GetTextObjectText(std::u16string& text, const PageTextObject& object, bool skipSpaces) {
    for (size_t i = 0; i < object.CountChars(); ++i) {
        const std::u16string unicode = CharUnicode(object, i);
        if (unicode.empty()) {
            text += static_cast<char16_t>(object.Chars()[i].code & 0xFFFF);
            continue;
        }
        // The first unit alone decides, and the replacement stands for the character's whole text.
        switch (unicode.front()) {
        case kSpace:
            if (!skipSpaces)
                text += unicode;
            break;
        case kIdeographicSpace: break;
        case u'\uFF1A': text += u':'; break;
        case u'\uFF08': text += u'('; break;
        case u'\uFF09': text += u')'; break;
        default: text += unicode;
        }
    }
}

bool IsBlankChar(const PageTextObject& object, size_t index) {
    // A character without Unicode text is not blank, whatever its code.
    const std::u16string unicode = CharUnicode(object, index);
    return !unicode.empty() && (unicode.front() == kSpace || unicode.front() == kIdeographicSpace);
}

InvoiceCharSpan GetCharSpan(const PageTextObject& object, int index) {
    const auto& positions = object.CharPositions();
    const fz_matrix matrix = object.TextMatrix();
    if (positions.empty()) {
        const fz_point origin = fz_transform_point(fz_make_point(0, 0), matrix);
        return {origin.x, origin.y, origin.x, origin.y};
    }
    // With three extents, index 7 reads the last and -1 the first. The empty case has to return
    // earlier, as the upper bound would be -1.
    const size_t i = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(positions.size()) - 1));
    const float size = object.FontSize();
    const PdfFont* font = object.Font();
    const float ascent = font ? font->Ascent() : 0;
    const float descent = font ? font->Descent() : 0;
    // A font whose ascent and descent are equal gives no height to share: the text is the
    // font size high.
    const float height = ascent != descent ? size * ascent / (ascent - descent) : size;
    const fz_point start = fz_transform_point(fz_make_point(positions[i].start, height), matrix);
    const fz_point end = fz_transform_point(fz_make_point(positions[i].end, height), matrix);
    return {start.x, start.y, end.x, end.y};
}

fz_rect TextExtent(const PageTextObject& object) {
    const auto& positions = object.CharPositions();
    const fz_matrix matrix = object.TextMatrix();
    if (positions.empty())
        return fz_transform_rect(fz_make_rect(0, 0, 0, 0), matrix);
    const float size = object.FontSize();
    const PdfFont* font = object.Font();
    // Without a font the text reaches from the baseline to one font size above it.
    const float ascent = (font ? font->Ascent() : 1000) * size / 1000;
    const float descent = (font ? font->Descent() : 0) * size / 1000;
    float first = positions.front().start;
    float last = positions.front().end;
    for (const CharExtent& position : positions) {
        // Both ends of each extent are compared, so extents that run backwards or out of order
        // still give first <= last.
        first = std::min({first, position.start, position.end});
        last = std::max({last, position.start, position.end});
    }
    // Vertical writing runs down the y axis, centred on it.
    const fz_rect extent = object.IsVertical() ? fz_make_rect(-size / 2, first, size / 2, last)
                                               : fz_make_rect(first, descent, last, ascent);
    return fz_transform_rect(extent, matrix);
}

bool IsSameTextStyle(const PageTextObject& a, const PageTextObject& b) {
    const TextStateData* stateA = a.TextState();
    const TextStateData* stateB = b.TextState();
    if (!stateA || !stateB || stateA->font != stateB->font)
        return false;
    // Sizes must match exactly, without tolerance. Size 6 under a = 2 equals size 12 under a = 1,
    // and the sign of a, as in mirrored text, does not matter.
    return std::fabs(stateA->matrix.a) * stateA->fontSize == std::fabs(stateB->matrix.a) * stateB->fontSize &&
           PackedFill(a) == PackedFill(b);
}
