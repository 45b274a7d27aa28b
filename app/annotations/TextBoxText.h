// The text of text boxes (FreeText): laying the text out again for a box that came without its
// appearance (from the clipboard, or the copy an undo keeps), which is where a box keeps its
// text.
#pragma once

class IPDF_Annot;
class IPDF_Document;

// Lays the box's plain text (/Contents) out in the box's default style (/DA's size and
// colour, else 12 points black, in Helvetica) when its appearance holds no text; nothing for a
// box whose appearance has text.
void LayOutTextFromContents(IPDF_Annot* box, IPDF_Document* engine);
