// Page-range texts of the assistant's cards: items each ended by a comma, a page number
// ("5,") or two joined by a hyphen ("2-4,"), 1-based. ParsePageRanges reads the items as they
// are written; SelectPages turns them into the pages of a document, refusing every item that
// names no page of it, so that an operation only ever sees a sorted set of real pages.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace ai_commands {

// The items as written: 0-based first page and page count, in parallel, and each item's
// text. A tail without its comma is not an item; it is kept apart.
struct PageRangeItems {
    std::vector<int> firsts;
    std::vector<int> counts;
    QStringList texts;
    QString unreadTail;
};

PageRangeItems ParsePageRanges(const QString& text);

// Which pages of a selection an operation keeps.
enum OddEven : int { kAllPages = 0, kOddPages = 1, kEvenPages = 2 };

struct PageSelection {
    std::vector<int> pages;  // 0-based, ascending, each once
    QStringList refused;     // the items (as written) that name no page of the document
    bool allPages = false;   // an item said -1: every page

    bool Accepted() const { return refused.isEmpty() && !pages.empty(); }
};

// The pages the text names in a document of pageCount pages, then those the odd/even choice
// keeps (1: odd page numbers, 2: even page numbers). An item is refused when it is not a
// number or a pair of numbers, lies outside 1..pageCount, runs backwards, or has lost its
// comma; an item whose (last) number is -1 means every page.
PageSelection SelectPages(const QString& text, int pageCount, int oddEven = kAllPages);

// The user's words for a refused selection: the items and the document's page count.
QString RefusalText(const PageSelection& selection, int pageCount);

// Consecutive pages of an ascending set as runs (first, count).
struct PageRunOf {
    int first = 0;
    int count = 0;
    bool operator==(const PageRunOf&) const = default;
};
std::vector<PageRunOf> RunsOfPages(const std::vector<int>& pages);

}  // namespace ai_commands
