/*
 * Settles the two ends first, open ones falling back to the document's limits, then moves them
 * inwards to the wanted parity and steps through.
 */
#include "view/PageMarkPages.h"

#include <algorithm>

std::vector<int> PageMarkPages(const PageMarkRange& range, int pageCount) {
    std::vector<int> pages;
    if (pageCount <= 0)
        return pages;
    const bool open = range.start < 0 || range.end < 0;
    int first = open ? 0 : range.start;
    int last = open ? pageCount - 1 : range.end;
    if (range.end >= 0)
        last = range.end;
    if (range.start >= 0)
        first = range.start;
    last = std::min(last, pageCount - 1);
    int step = 1;
    // Odd pages of the range 2 to 9 end at index 8, giving 2, 4, 6, 8.
    if (range.odd != range.even) {
        step = 2;
        const int parity = range.odd ? 0 : 1;  // the index parity kept
        if ((first & 1) != parity)
            ++first;
        if ((last & 1) != parity)
            --last;
    }
    for (int index = std::max(first, 0); index <= last; index += step)
        pages.push_back(index);
    return pages;
}
