// The layout of a search hit's card: the hit text broken into lines that fit a width, each
// with the parts of the search word it holds, and the rectangle a click on a hit shows.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "pdsdk_types.h"

struct ResultLine {
    int first = 0;  // character indexes in the hit text, inclusive
    int last = -1;
    std::vector<std::pair<int, int>> highlights;  // inclusive ranges inside the text
};

// Width in pixels of a piece of text.
using TextWidth = std::function<int(std::u16string_view)>;

// Every occurrence of the search word, ignoring case, none overlapping, as inclusive ranges.
std::vector<std::pair<int, int>> FindOccurrences(const std::u16string& text, const std::u16string& word);

// Breaks the text into lines no wider than width: at the last space or punctuation before
// the width is reached, or inside a word longer than the width.
std::vector<ResultLine> WrapResultText(const std::u16string& text, const std::u16string& word, int width,
                                       const TextWidth& measure);

// The rectangles of a hit's first line merged into one: the following rectangles are taken
// while they lie on the same line and go on to the right.
FloatRect FirstLineOfHit(const std::vector<PageRect>& rects);
