// The text of text boxes (FreeText): what new text is typed in, and laying the text out again
// for a box that came without its appearance (from the clipboard, or the copy an undo keeps),
// which is where a box keeps its text.
#pragma once

#include <cstdint>

class IPDF_Annot;
class IPDF_Document;
class IPDF_Font;

// The style of text typed into a box that has none yet: /DA's size and colour, else 12 points
// black, in Helvetica.
struct TextBoxStyle {
    IPDF_Font* font;
    float size;
    uint32_t rgb;  // 0x00RRGGBB, as paragraph edits take it
};
TextBoxStyle DefaultTextBoxStyle(IPDF_Annot* box, IPDF_Document* engine);

// Lays the box's plain text (/Contents) out in its default style when its appearance holds no
// text; nothing for a box whose appearance has text.
void LayOutTextFromContents(IPDF_Annot* box, IPDF_Document* engine);
