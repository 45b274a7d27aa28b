/*
 * Sorts characters into classes by looking them up in tables of code point ranges. The CJK and
 * punctuation tests share one range search, and the charset lookup asks the CJK test before its
 * own ranges. The classes may overlap, so a caller that needs them apart has to combine the tests.
 */
#include "paragraphs/char_classes.h"

#include <algorithm>
#include <utility>

namespace {

struct Span {
    char32_t first;
    char32_t last;
};

// Both ends of a span belong to it. The scan is linear, so the tables need no sorted order.
template <size_t N>
bool InSpans(const Span (&spans)[N], char32_t c) {
    return std::any_of(std::begin(spans), std::end(spans), [c](const Span& s) { return s.first <= c && c <= s.last; });
}

// The last two spans lie above U+FFFF, so they match only when a caller passes a whole code point,
// not a UTF-16 unit.
constexpr Span kCjk[] = {
    {0x1100, 0x11FF}, {0x2E80, 0x2FFF}, {0x3005, 0x3006}, {0x3021, 0x3029}, {0x3031, 0x3035},   {0x3040, 0x9FBF},
    {0xAC00, 0xD7AF}, {0xF900, 0xFAFF}, {0xFE30, 0xFE4F}, {0xFF66, 0xFF9D}, {0x20000, 0x2A6DF}, {0x2F800, 0x2FA1F},
};

// Opening brackets are in here as well: '(' is 0x28, inside 0x27 to 0x29. IsOpeningMark tells them
// apart.
constexpr Span kPunctuation[] = {
    {0x01, 0x04},     {0x21, 0x22},     {0x27, 0x29},     {0x2C, 0x2E},     {0x3A, 0x3B},     {0x3F, 0x3F},
    {0x5B, 0x5B},     {0x5D, 0x5D},     {0x7B, 0x7B},     {0x7D, 0x7D},     {0x80, 0x94},     {0x96, 0x96},
    {0xB4, 0xB4},     {0xB8, 0xB8},     {0x2010, 0x2013}, {0x2018, 0x201F}, {0x2032, 0x2037}, {0x203C, 0x203E},
    {0x2044, 0x2044}, {0x3001, 0x3003}, {0x3005, 0x3005}, {0x3009, 0x3011}, {0x3014, 0x301B}, {0x301D, 0x301F},
    {0xFE50, 0xFE5E}, {0xFE63, 0xFE63}, {0xFF01, 0xFF02}, {0xFF07, 0xFF09}, {0xFF0C, 0xFF0C}, {0xFF0E, 0xFF0F},
    {0xFF1A, 0xFF1B}, {0xFF1F, 0xFF1F}, {0xFF3B, 0xFF3B}, {0xFF3D, 0xFF3D}, {0xFF40, 0xFF40}, {0xFF5B, 0xFF5D},
    {0xFF61, 0xFF65}, {0xFF9E, 0xFF9F},
};

int CharsetOfChar(char32_t c) {
    if (IsCJKChar(c))
        return 134;
    if (c >= 0x0E00 && c <= 0x0E7F)
        return 222;
    if ((c >= 0x0370 && c <= 0x03FF) || (c >= 0x1F00 && c <= 0x1FFF))
        return 161;
    if ((c >= 0x0600 && c <= 0x06FF) || (c >= 0xFB50 && c <= 0xFEFC))
        return 178;
    if (c >= 0x0590 && c <= 0x05FF)
        return 177;
    if (c >= 0x0400 && c <= 0x04FF)
        return 204;
    // Must come before the next range, which contains these six letters: U+011F gives 162, but
    // U+015B gives 238.
    if (c == 0x011E || c == 0x011F || c == 0x0130 || c == 0x0131 || c == 0x015E || c == 0x015F)
        return 162;
    if (c >= 0x0100 && c <= 0x024F)
        return 238;
    if (c >= 0x1E00 && c <= 0x1EFF)
        return 163;
    // Negative rather than 0, so that CharsetByText goes on to the next character.
    return -1;
}

}  // namespace

bool IsCJKChar(char32_t c) { return InSpans(kCjk, c); }

bool IsPunctuationChar(char32_t c) { return c != '/' && InSpans(kPunctuation, c); }

bool IsBulletChar(char32_t c) { return std::find(kBulletChars.begin(), kBulletChars.end(), c) != kBulletChars.end(); }

bool IsSentenceTerminator(char32_t c) {
    switch (c) {
    case '.':
    case '?':
    case ':':
    case '!':
    case 0x3002:
    case 0xFF1F:
    case 0xFF01:
    case 0xFF1A:
    case 0x2026: return true;
    default: return false;
    }
}

// Unlisted characters are passed over, so a Latin "A" followed by a Cyrillic letter gives 204.
int CharsetByText(std::u16string_view text) {
    for (char16_t unit : text)
        if (const int charset = CharsetOfChar(unit); charset >= 0)
            return charset;
    return 0;
}
