// Character classes of page text: which code units form words, which stand as words by
// themselves, and which separate runs of text.
#pragma once

namespace pdsdk::text {

// Letters, digits and marks of the scripts that write words with spaces between them
// (Latin, Greek, Cyrillic, Armenian, Hebrew, Arabic, Indic, Hangul and so on).
bool IsWordLetter(char16_t c);

// Ideographs and kana: each one is a word by itself.
bool IsIdeograph(char16_t c);

// Spaces, including the generated line breaks.
bool IsSpace(char16_t c);

// Commas and full stops, in ASCII and in their CJK, full-width and Arabic forms.
bool IsSeparator(char16_t c);

bool IsAsciiDigit(char16_t c);

// Case-insensitive comparison form of a code unit.
char16_t FoldCase(char16_t c);

}  // namespace pdsdk::text
