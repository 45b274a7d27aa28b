// The pages a page mark goes on: the designer's range (0-based, -1 for an open end) with its
// odd and even choice (page numbers 1, 3, 5 ... or 2, 4, 6 ...).
#pragma once

namespace batch {

struct PageSteps {
    int first;
    int last;
    int step;
};

PageSteps PageMarkSteps(int start, int end, bool odd, bool even, int pageCount);

}  // namespace batch
