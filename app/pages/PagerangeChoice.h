// The choice of the page-range picker and its two rules: how a page mark's stored range
// (0-based first and last page, -1 for none, odd and even flags) opens in the picker, and
// which subsets a range can take. The choice counts pages from 1.
#pragma once

struct PagerangeChoice {
    static constexpr int kAllInRange = 0;
    static constexpr int kEvenOnly = 1;
    static constexpr int kOddOnly = 2;

    bool allPages = true;
    int subset = kAllInRange;
    int firstPage = 1;
    int lastPage = -1;
    bool operator==(const PagerangeChoice&) const = default;
};

// A page mark's range as the page designer keeps it.
struct StoredPageRange {
    int first = -1;
    int last = -1;
    bool odd = true;
    bool even = true;
    bool operator==(const StoredPageRange&) const = default;
};

// The choice a stored range opens as on a document of pageCount pages. A first page past the
// document counts as the first page and a last page past it as the last. Only a range that
// runs from the first page to the end opens as every page; page 1 alone stays a range of one
// page. Without an odd or even flag the subset is kept as it was.
PagerangeChoice ChoiceFromStoredRange(const StoredPageRange& stored, int pageCount, int keptSubset);

// The stored range a choice stands for: every page gives -1 to -1.
StoredPageRange StoredRangeOfChoice(const PagerangeChoice& choice);

// Whether the subset leaves any page of first..last: a single page has no even page when its
// number is odd, and no odd page when it is even.
bool SubsetFitsRange(int subset, int firstPage, int lastPage);

// Whether first..last is a run of pages of the document (1 <= first <= last <= pageCount).
bool IsPageRunOfDocument(int firstPage, int lastPage, int pageCount);
