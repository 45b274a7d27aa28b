// The Windows character set a character belongs to, as paragraph callers choose fonts by it.
#pragma once

#include <cstdint>

// The character set of a UTF-16 code unit: 0 for ASCII, the CJK set of the user's language for
// ideographs and CJK punctuation, the set of its script for the other listed ranges, else 1.
int GetCharsetForChar(char16_t c);
// The CJK character set of the user's language: 128 Japanese, 129 Korean, 136 traditional
// Chinese, 134 simplified Chinese (any other language).
int UserCjkCharset();
