// The font a typed character goes in: the font at the caret when it can show the character,
// else the installed face fontconfig finds for it, else the standard Helvetica. Fonts are
// the document's; the list remembers which face files it already added to which document.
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

    std::map<std::tuple<IPDF_Document*, QString, int>, IPDF_Font*> added_;
};
