// UTF-8 for the XML tree, lossless for any UTF-16 text: a surrogate pair is one four-byte
// sequence, and a lone surrogate keeps its own three-byte form so that it reads back as it was.
#pragma once

#include <string>
#include <string_view>

namespace pdsdk::xml {

// Appends the UTF-8 form of the code units from text[i]; answers how many units it used.
size_t AppendUtf8(std::string& out, std::u16string_view text, size_t i);

// Decodes one sequence at bytes[i] into out and answers the bytes it used. Three-byte
// surrogate forms give their code unit unchanged; a malformed sequence gives U+FFFD for
// its first byte.
size_t DecodeUtf8(std::string_view bytes, size_t i, std::u16string& out);

// Appends a code point given by a character reference, as one unit or a surrogate pair.
void AppendCodePoint(std::u16string& out, char32_t cp);

}  // namespace pdsdk::xml
