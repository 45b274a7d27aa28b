// Character classes the paragraph code asks about: CJK ideographs and syllables, the
// punctuation where lines may break, bullets, sentence terminators, and the Windows charset
// of a script.
#pragma once

#include <array>
#include <string_view>

bool IsCJKChar(char32_t c);
// Punctuation that allows a line break after it (the slash never does).
bool IsPunctuationChar(char32_t c);
// An opening quote or bracket: it belongs to the word after it, so no line ends after it.
inline bool IsOpeningMark(char32_t c) {
    return c == U'(' || c == U'[' || c == U'{' || c == U'\u2018' || c == U'\u201C' || c == U'\u00AB';
}
// The seven characters that open a list item.
inline constexpr std::array<char32_t, 7> kBulletChars = {0x2022, 0x25C6, 0x25FC, 0x26AB, 0x2713, 0x27A2, 0xF0B2};
bool IsBulletChar(char32_t c);
// . ? : ! and their CJK and full-width forms, and the ellipsis.
bool IsSentenceTerminator(char32_t c);
inline bool IsBlank(char32_t c) { return c == ' ' || c == '\t'; }
// The same for a character code as text pieces answer it, negative when there is none.
inline bool IsBlankCode(int c) { return c >= 0 && IsBlank(static_cast<char32_t>(c)); }
// The hyphen-minus, the hyphen and the soft hyphen: the marks that break a word at a line end.
inline bool IsHyphen(char32_t c) { return c == '-' || c == 0x2010 || c == 0x00AD; }
inline bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }

// The Windows charset of the first character of a listed script (CJK, Thai, Greek, Arabic,
// Hebrew, Cyrillic, Turkish, Central European, Vietnamese); 0 when none is listed.
int CharsetByText(std::u16string_view text);
