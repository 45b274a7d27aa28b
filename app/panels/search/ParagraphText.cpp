/*
 * Builds a table from caret places to text offsets and looks things up in it both ways. Offsets
 * never decrease, which the binary searches rely on.
 */
#include "panels/search/ParagraphText.h"

#include <algorithm>

#include "IPDF_Paragraph.h"

ParagraphText ParagraphText::Read(IPDF_Paragraph& paragraph) {
    ParagraphText read;
    const int places = paragraph.GetCharCount();
    read.offsets.reserve(static_cast<size_t>(std::max(places, 0)));
    for (int place = 0; place < places; ++place) {
        // A step that yields no text leaves the next place at the same offset. The last place has
        // no step after it, so its offset is the whole length.
        read.offsets.push_back(static_cast<int>(read.text.size()));
        // Place by place, so that every stretch reads the same wherever it is asked from.
        if (place + 1 < places)
            if (const char16_t* step = paragraph.GetText(place, place + 1))
                read.text += step;
    }
    return read;
}

std::u16string ParagraphText::Between(int startPlace, int endPlace) const {
    const int count = static_cast<int>(offsets.size());
    if (startPlace < 0 || endPlace < startPlace || endPlace >= count)
        return {};
    const int from = offsets[static_cast<size_t>(startPlace)];
    return text.substr(static_cast<size_t>(from), static_cast<size_t>(offsets[static_cast<size_t>(endPlace)] - from));
}

int ParagraphText::PlaceBefore(int offset) const {
    // With offsets 0, 1, 2, 2, 3, 4, offset 2 gives place 3 here and place 2 in PlaceAfter, so a
    // range between them takes in no neighbouring line break.
    const auto last = std::upper_bound(offsets.begin(), offsets.end(), offset);
    if (last == offsets.begin() || *std::prev(last) != offset)
        return -1;
    return static_cast<int>(std::prev(last) - offsets.begin());
}

int ParagraphText::PlaceAfter(int offset) const {
    const auto first = std::lower_bound(offsets.begin(), offsets.end(), offset);
    if (first == offsets.end() || *first != offset)
        return -1;
    return static_cast<int>(first - offsets.begin());
}
