// The font a typed character goes in: the paragraph's own font when it can show the character,
// else a stand-in, the installed face fontconfig finds for the character, embedded, so that
// every reader draws what was typed (a TeX font has no blank: the blank goes in the stand-in
// too). A stand-in holds its whole face while the user types; before each save its program is
// cut down to the characters typed in it, and from then on it takes only those: a character
// typed later goes in the face added again, whole. Fonts are the document's; the list
// remembers which stand-ins it added to which document.
#pragma once

#include <QString>

#include <map>
#include <string>
#include <utility>

class IPDF_Document;
class IPDF_Font;

class TypingFonts {
public:
    // ownFont is the paragraph's font at the caret. Null when no font can show the character.
    IPDF_Font* FontFor(IPDF_Document* document, IPDF_Font* ownFont, char32_t character);
    // Whether the font is a stand-in this list added, not one of the paragraph's own.
    bool IsStandIn(IPDF_Font* font) const;
    // The document is about to be written: each stand-in's program is cut down to what was
    // typed in it.
    void CutForSave(IPDF_Document* document);
    // The document is closing: its fonts go with it.
    void Forget(IPDF_Document* document);

private:
    struct StandIn {
        IPDF_Document* document = nullptr;
        std::u32string typed;  // each character given out in the font, once
        // Its program holds what was typed and no more: a document read back from the saved
        // file reads the font so, while its widths and map still name every glyph of the face.
        bool cut = false;
    };

    bool Shows(IPDF_Font* font, char32_t character) const;
    // The stand-in of the face file that shows the character; null when none can be made.
    IPDF_Font* Installed(IPDF_Document* document, const QString& file, char32_t character);

    std::map<IPDF_Font*, StandIn> standIns_;
    std::map<std::pair<IPDF_Document*, QString>, IPDF_Font*> faces_;
};
