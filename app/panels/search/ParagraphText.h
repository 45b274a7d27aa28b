// ParagraphText: the text of a paragraph read one caret place at a time, with the text offset
// at which every place stands. A page analysed anew numbers its caret places afresh, but its
// characters stay where they were, so edits are found again by their text.
#pragma once

#include <string>
#include <vector>

class IPDF_Paragraph;

struct ParagraphText {
    std::u16string text;
    // One per caret place: the length of the text before it.
    std::vector<int> offsets;

    static ParagraphText Read(IPDF_Paragraph& paragraph);
    // The characters between two caret places.
    std::u16string Between(int startPlace, int endPlace) const;
    // The caret place right before the character at offset: the last of the places standing
    // there (a line's end and the next line's start stand at the same offset). -1 when none does.
    int PlaceBefore(int offset) const;
    // The caret place right after the text that ends at offset: the first place standing there.
    int PlaceAfter(int offset) const;
};
