/*
 * Turns page-range text into page indexes in two stages. ParsePageRanges splits at commas and
 * reads numbers leniently without knowing the document; SelectPages takes the item texts from that
 * result and reads them again strictly against the page count. The pages then pass the odd/even
 * filter, and RunsOfPages can group them into consecutive stretches. RefusalText words a selection
 * that was not accepted.
 */
#include "ai/commands/ParsePageRanges.h"

#include <QRegularExpression>

#include <algorithm>
#include <optional>
#include <set>

#include "ai/commands/AiCommandTexts.h"

namespace ai_commands {

namespace {

// The leading decimal number after blanks, as the standard conversion reads it: a sign,
// then digits up to the first other character; 0 without digits.
int LeadingNumber(const QString& text) {
    const QString trimmed = text.trimmed();
    int end = 0;
    if (end < trimmed.size() && (trimmed[end] == u'-' || trimmed[end] == u'+'))
        ++end;
    const int digitsFrom = end;
    // The limit of nine digits keeps the value within int, so toInt cannot overflow.
    while (end < trimmed.size() && trimmed[end].isDigit() && end - digitsFrom < 9)
        ++end;
    return trimmed.left(end).toInt();
}

// A whole number of at most nine digits, optionally negative; nothing for anything else.
std::optional<int> WholeNumber(const QString& text) {
    // Unlike LeadingNumber, the pattern must match the whole trimmed text: "12ab" gives nothing
    // here but 12 there.
    static const QRegularExpression kNumber(QStringLiteral("^-?[0-9]{1,9}$"));
    const QString trimmed = text.trimmed();
    if (!kNumber.match(trimmed).hasMatch())
        return std::nullopt;
    return trimmed.toInt();
}

// Indexes are 0-based while odd and even refer to page numbers, so the tests look swapped: index 0
// is page 1, an odd page.
bool Keeps(int pageIndex, int oddEven) {
    if (oddEven == kOddPages)
        return pageIndex % 2 == 0;
    if (oddEven == kEvenPages)
        return pageIndex % 2 == 1;
    return true;
}

}  // namespace

PageRangeItems ParsePageRanges(const QString& text) {
    PageRangeItems items;
    int start = 0;
    for (int comma = text.indexOf(u','); comma >= 0; comma = text.indexOf(u',', start)) {
        const QString item = text.mid(start, comma - start);
        start = comma + 1;
        // A text that begins with a comma holds no item.
        if (comma == 0)
            return items;
        // The search starts at 1 so that a leading minus counts as a sign: "-1" is a single
        // number, and "3--1" splits into 3 and -1.
        const int hyphen = item.indexOf(u'-', 1);
        if (hyphen > 0) {
            const int first = LeadingNumber(item.left(hyphen));
            const int last = LeadingNumber(item.mid(hyphen + 1));
            items.firsts.push_back(first - 1);
            // "2-4," gives first 1 and count 3. Nothing is checked here, so "4-2," gives a count
            // of -1.
            items.counts.push_back(last - first + 1);
        } else {
            items.firsts.push_back(LeadingNumber(item) - 1);
            items.counts.push_back(1);
        }
        items.texts.push_back(item);
    }
    items.unreadTail = text.mid(start);
    return items;
}

PageSelection SelectPages(const QString& text, int pageCount, int oddEven) {
    PageSelection selection;
    const PageRangeItems items = ParsePageRanges(text);
    // The set sorts the pages and drops duplicates when items overlap, as in "3-5,4,".
    std::set<int> pages;
    const auto inDocument = [pageCount](int number) { return number >= 1 && number <= pageCount; };
    for (const QString& item : items.texts) {
        const int hyphen = item.indexOf(u'-', 1);
        const std::optional<int> first = WholeNumber(hyphen > 0 ? item.left(hyphen) : item);
        const std::optional<int> last = hyphen > 0 ? WholeNumber(item.mid(hyphen + 1)) : first;
        if (!first || !last) {
            selection.refused.push_back(item);
            continue;
        }
        // Tested before the bounds check, which would refuse -1. "3--1," selects the whole
        // document, not page 3 onwards, provided page 3 exists.
        if (*last == -1 && (*first == -1 || inDocument(*first))) {
            selection.allPages = true;
            continue;
        }
        if (!inDocument(*first) || !inDocument(*last) || *first > *last) {
            selection.refused.push_back(item);
            continue;
        }
        for (int number = *first; number <= *last; ++number)
            pages.insert(number - 1);
    }
    if (!items.unreadTail.trimmed().isEmpty())
        selection.refused.push_back(items.unreadTail);
    if (selection.allPages) {
        for (int index = 0; index < pageCount; ++index)
            pages.insert(index);
    }
    for (const int page : pages) {
        if (Keeps(page, oddEven))
            selection.pages.push_back(page);
    }
    return selection;
}

QString RefusalText(const PageSelection& selection, int pageCount) {
    if (selection.refused.isEmpty())
        return ai_texts::AiText(ai_texts::kNoPagesChosen);
    // The refused items are filled in last, so a "%1" inside the user's own text is not mistaken
    // for a place marker.
    return ai_texts::AiText(ai_texts::kPagesRefused).arg(pageCount).arg(selection.refused.join(QStringLiteral(", ")));
}

// The input must be ascending: 0, 1, 2, 5 becomes the runs (0, 3) and (5, 1).
std::vector<PageRunOf> RunsOfPages(const std::vector<int>& pages) {
    std::vector<PageRunOf> runs;
    for (const int page : pages) {
        if (!runs.empty() && runs.back().first + runs.back().count == page)
            ++runs.back().count;
        else
            runs.push_back({page, 1});
    }
    return runs;
}

}  // namespace ai_commands
