// Conversions between the engine's UTF-16 wide strings and UTF-8 byte strings, over
// MuPDF's rune coding.
#pragma once

#include <string>
#include <string_view>

namespace pdsdk {

// Whether a UTF-16 unit is the first (high) or the second (low) half of a surrogate pair.
constexpr bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit < 0xDC00; }
constexpr bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit < 0xE000; }

// Appends one code point as UTF-8; one beyond U+10FFFF becomes U+FFFD.
void AppendUtf8(std::string& out, char32_t codePoint);

// Appends the UTF-8 form of the code units from text[i] and answers how many units it used:
// a surrogate pair is one four-byte sequence, a lone surrogate keeps its own three-byte form,
// so that any UTF-16 text reads back as it was.
size_t AppendUtf8(std::string& out, std::u16string_view text, size_t i);

// Decodes the sequence at bytes[i] into codePoint and answers the bytes it used. Three-byte
// surrogate forms give their surrogate unchanged; a malformed or overlong sequence, or one
// beyond U+10FFFF, gives U+FFFD for its first byte.
size_t DecodeUtf8(std::string_view bytes, size_t i, char32_t& codePoint);

// Appends a code point as one unit or a surrogate pair.
void AppendUtf16(std::u16string& out, char32_t codePoint);

// Surrogates without their partner become U+FFFD both ways.
std::string Utf16ToUtf8(const char16_t* text);
std::string Utf16ToUtf8(const std::u16string& text);
std::u16string Utf8ToUtf16(const char* text);
std::u16string Utf8ToUtf16(const std::string& text);

// The code points of a zero-terminated UTF-16 text (null reads as empty): a surrogate pair
// becomes one code point, a surrogate without its partner stays as it stands.
std::u32string CodePointsOf(const char16_t* text);

// Copies text into a buffer of capacity units, cut to capacity - 1 and terminated.
void CopyTerminated(const std::u16string& text, char16_t* buffer, size_t capacity);

}  // namespace pdsdk
