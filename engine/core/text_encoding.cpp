/*
 * Converts between UTF-16 and UTF-8 one code point at a time, with MuPDF's rune functions handling
 * the bytes. PairAt finds surrogate pairs for the UTF-16 readers, which then step over two units.
 * The whole-string conversions replace stray surrogates with U+FFFD, while the single-step
 * AppendUtf8 and DecodeUtf8 make no such check themselves.
 */
#include "core/text_encoding.h"

#include <mupdf/fitz.h>

#include <algorithm>

namespace pdsdk {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kLastCodePoint = 0x10FFFF;

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c < 0xE000; }

// The code point of the pair at text[i], or 0 when text[i] does not start a pair.
char32_t PairAt(std::u16string_view text, size_t i) {
    // Zero can mean "no pair" because a real pair gives at least U+10000. The size is tested
    // before text[i + 1] is read, so a high half at the very end counts as unpaired.
    if (!IsHighSurrogate(text[i]) || i + 1 >= text.size() || !IsLowSurrogate(text[i + 1]))
        return 0;
    // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
    return 0x10000 + ((char32_t{text[i]} - 0xD800) << 10) + (text[i + 1] - 0xDC00);
}

}  // namespace

void AppendUtf8(std::string& out, char32_t codePoint) {
    char bytes[FZ_UTFMAX];
    out.append(bytes, fz_runetochar(bytes, codePoint > kLastCodePoint ? kReplacement : codePoint));
}

size_t AppendUtf8(std::string& out, std::u16string_view text, size_t i) {
    if (const char32_t pair = PairAt(text, i)) {
        AppendUtf8(out, pair);
        return 2;
    }
    AppendUtf8(out, text[i]);
    return 1;
}

size_t DecodeUtf8(std::string_view bytes, size_t i, char32_t& codePoint) {
    // MuPDF reads on until a byte ends the sequence: give it a terminated copy.
    char sequence[FZ_UTFMAX + 1] = {};
    // Near the end fewer bytes are copied and the zeros remain as terminator. i must not exceed
    // the size, or copy throws std::out_of_range.
    bytes.copy(sequence, FZ_UTFMAX, i);
    int rune = 0;
    const int length = fz_chartorune(&rune, sequence);
    if (rune < 0 || static_cast<char32_t>(rune) > kLastCodePoint) {
        codePoint = kReplacement;
        return 1;
    }
    codePoint = static_cast<char32_t>(rune);
    return static_cast<size_t>(length);
}

void AppendUtf16(std::u16string& out, char32_t codePoint) {
    if (codePoint < 0x10000) {
        out += static_cast<char16_t>(codePoint);
        return;
    }
    // Expects at most U+10FFFF, which keeps the first unit a high half. U+1F600 leaves 0xF600,
    // whose upper bits 0x3D give D83D and lower bits 0x200 give DE00.
    codePoint -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (codePoint >> 10));
    out += static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
}

std::string Utf16ToUtf8(const std::u16string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (const char32_t pair = PairAt(text, i)) {
            AppendUtf8(out, pair);
            ++i;
        } else {
            // Pairs were taken above, so a surrogate seen here has no partner.
            AppendUtf8(out, IsSurrogate(text[i]) ? kReplacement : text[i]);
        }
    }
    return out;
}

std::string Utf16ToUtf8(const char16_t* text) { return text ? Utf16ToUtf8(std::u16string(text)) : std::string(); }

std::u16string Utf8ToUtf16(const std::string& text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t codePoint = 0;
        i += DecodeUtf8(text, i, codePoint);
        AppendUtf16(out, IsSurrogate(codePoint) ? kReplacement : codePoint);
    }
    return out;
}

std::u16string Utf8ToUtf16(const char* text) { return text ? Utf8ToUtf16(std::string(text)) : std::u16string(); }

std::u32string CodePointsOf(const char16_t* text) {
    const std::u16string_view units = text ? text : u"";
    std::u32string points;
    for (size_t i = 0; i < units.size(); ++i) {
        if (const char32_t pair = PairAt(units, i)) {
            points += pair;
            ++i;
        } else {
            points += units[i];
        }
    }
    return points;
}

void CopyTerminated(const std::u16string& text, char16_t* buffer, size_t capacity) {
    if (!buffer || capacity == 0)
        return;
    // One unit is kept back for the terminator: ten units into a capacity of 4 copy three and a
    // zero.
    const size_t n = std::min(text.size(), capacity - 1);
    std::copy_n(text.data(), n, buffer);
    buffer[n] = 0;
}

}  // namespace pdsdk
