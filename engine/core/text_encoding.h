// Conversions between the engine's UTF-16 wide strings and UTF-8 byte strings.
#pragma once

#include <string>

namespace pdsdk {

// Appends one code point as UTF-8.
void AppendUtf8(std::string& out, char32_t codePoint);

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
