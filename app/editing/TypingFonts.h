// The font a typed character goes in: the font at the caret when it can show the character,
// else, for a blank, an installed face cut down to its blank (a TeX font has no space: the
// stand-in then carries its program as the page's own fonts do), else the standard Helvetica
// for other ASCII characters, else the installed face fontconfig finds for it. Fonts are the
// document's; the list remembers which face files it already added to which document.
#pragma once

#include <QString>

#include <map>
#include <tuple>

class IPDF_Document;
class IPDF_Font;

class TypingFonts {
public:
    // Null when no font can show the character.
    IPDF_Font* FontFor(IPDF_Document* document, IPDF_Font* caretFont, char32_t character);
    // The document is closing: its fonts go with it.
    void Forget(IPDF_Document* document);

private:
    IPDF_Font* Installed(IPDF_Document* document, const QString& file, int charset);
    // The embedded font of the document that holds only the blank; null when none can be made.
    IPDF_Font* BlankFont(IPDF_Document* document);

    std::map<std::tuple<IPDF_Document*, QString, int>, IPDF_Font*> added_;
    std::map<IPDF_Document*, IPDF_Font*> blanks_;
};
