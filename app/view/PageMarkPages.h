// The pages a page-mark command visits: a mark's stored range (0-based first and last page,
// -1 for an open end) with its odd and even flags, held to the document's pages.
#pragma once

#include <vector>

struct PageMarkRange {
    int start = -1;
    int end = -1;
    bool odd = false;  // page numbers 1, 3, 5: indexes 0, 2, 4
    bool even = false;
};

// The page indexes in order. Odd alone keeps even indexes, even alone odd indexes; both or
// neither keep every page. An end past the last page stops at the last page.
std::vector<int> PageMarkPages(const PageMarkRange& range, int pageCount);
