// The font a character typed into a text box is set in.
#pragma once

#include <QString>

class FontList;
class IPDF_Document;
class IPDF_Font;

// The Windows character set a code point belongs to: 0 ASCII, 128 kana, 129 Hangul, 134 the
// CJK ideographs and full-width forms, 1 anything else.
int CharsetOfCodePoint(char16_t c);

// The installed family of that name (else a face of the character's set) added to the
// document, when it has the character; null otherwise.
IPDF_Font* NamedFontFor(char16_t c, const QString& family, FontList* fonts, IPDF_Document* document);

// A font for the character when no family was asked for: the caret's font when it has the
// character; for Chinese, Japanese and Korean the preferred face of the set, else any face of
// it; for other text a face matching the caret's font, else the standard Helvetica. Null when
// none has the character.
IPDF_Font* FontForCharacter(char16_t c, IPDF_Font* caretFont, FontList* fonts, IPDF_Document* document);
