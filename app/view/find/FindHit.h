// One hit of a search: the page, the text around it and its rectangles.
#pragma once

#include <string>
#include <vector>

#include "pdsdk_types.h"

struct FindHit {
    int page = -1;
    int matchIndex = -1;          // the hit's first character in the page text
    std::u16string text;          // line breaks are single spaces
    std::vector<PageRect> rects;  // page space, one per line the hit covers
};

struct FindQuery {
    std::u16string text;  // trimmed
    bool matchCase = false;
    bool wholeWord = false;
};
