/*
 * Converts between a stored 0-based page range, where -1 leaves an end open, and the picker's
 * 1-based choice, and tests runs and subsets by page number. The functions share no state.
 */
#include "pages/PagerangeChoice.h"

PagerangeChoice ChoiceFromStoredRange(const StoredPageRange& stored, int pageCount, int keptSubset) {
    // On 10 pages a stored first of 12 becomes 0 and a stored last of 12 becomes 9, while -1
    // passes through both lines unchanged.
    const int first = stored.first + 1 <= pageCount ? stored.first : 0;
    const int last = stored.last + 1 > pageCount ? pageCount - 1 : stored.last;

    PagerangeChoice choice;
    choice.subset = keptSubset;
    if (stored.even)
        choice.subset = stored.odd ? PagerangeChoice::kAllInRange : PagerangeChoice::kEvenOnly;
    else if (stored.odd)
        choice.subset = PagerangeChoice::kOddOnly;

    // From the first page with no end is the whole document.
    if (first <= 0 && last < 0) {
        choice.allPages = true;
        choice.firstPage = 1;
        choice.lastPage = pageCount;
        return choice;
    }
    choice.allPages = false;
    // A stored 2 to -1 on 10 pages opens as 3 to 10.
    choice.firstPage = first < 0 ? 1 : first + 1;
    choice.lastPage = last < 0 ? pageCount : last + 1;
    return choice;
}

StoredPageRange StoredRangeOfChoice(const PagerangeChoice& choice) {
    StoredPageRange stored;
    if (!choice.allPages) {
        stored.first = choice.firstPage - 1;
        stored.last = choice.lastPage - 1;
    }
    stored.odd = choice.subset != PagerangeChoice::kEvenOnly;
    stored.even = choice.subset != PagerangeChoice::kOddOnly;
    return stored;
}

bool SubsetFitsRange(int subset, int firstPage, int lastPage) {
    // Two neighbouring pages already hold one odd and one even number, so only a single page needs
    // the parity test.
    if (subset == PagerangeChoice::kAllInRange || lastPage - firstPage > 0)
        return true;
    const bool lastIsEven = lastPage % 2 == 0;
    if (subset == PagerangeChoice::kEvenOnly)
        return lastIsEven;
    return !lastIsEven;
}

bool IsPageRunOfDocument(int firstPage, int lastPage, int pageCount) {
    return firstPage >= 1 && firstPage <= lastPage && lastPage <= pageCount;
}
