/*
 * Converts between UTF-16 and UTF-8 one character at a time, the caller advancing its index by the
 * returned count. Neither direction checks the index itself, so it must lie inside the text.
 * DecodeUtf8 passes its result through AppendCodePoint, which splits values above U+FFFF.
 */
#include "sdk/xml/xml_utf8.h"

namespace pdsdk::xml {
namespace {

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c < 0xDC00; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c < 0xE000; }
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

size_t AppendUtf8(std::string& out, std::u16string_view text, size_t i) {
    const char32_t unit = text[i];
    if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
        // For D83D DE00 this is 0x10000 + 0xF400 + 0x200 = 0x1F600, written as F0 9F 98 80.
        const char32_t cp = 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00);
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
        return 2;
    }
    if (unit < 0x80) {
        out += static_cast<char>(unit);
    } else if (unit < 0x800) {
        out += static_cast<char>(0xC0 | (unit >> 6));
        out += static_cast<char>(0x80 | (unit & 0x3F));
    } else {
        // A surrogate without its partner lands here too: D800 becomes ED A0 80.
        out += static_cast<char>(0xE0 | (unit >> 12));
        out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (unit & 0x3F));
    }
    return 1;
}

size_t DecodeUtf8(std::string_view bytes, size_t i, std::u16string& out) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    const unsigned char lead = s[i];
    size_t length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        out += static_cast<char16_t>(lead);
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07, minimum = 0x10000;
    }
    // Covers a stray continuation byte, an impossible lead and a sequence cut off by the end.
    // Using up just one byte lets decoding resume at the next.
    if (length == 0 || i + length > n) {
        out += u'\uFFFD';
        return 1;
    }
    for (size_t k = 1; k < length; ++k) {
        if (!IsContinuation(s[i + k])) {
            out += u'\uFFFD';
            return 1;
        }
        cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    // Rejects overlong forms and values past Unicode's end: C0 80 decodes to 0, below the two-byte
    // minimum 0x80. Surrogates are let through on purpose.
    if (cp < minimum || cp > 0x10FFFF) {
        out += u'\uFFFD';
        return 1;
    }
    AppendCodePoint(out, cp);
    return length;
}

void AppendCodePoint(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
        return;
    }
    cp -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (cp >> 10));
    out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
}

}  // namespace pdsdk::xml
