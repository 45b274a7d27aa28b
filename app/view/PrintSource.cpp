/*
 * Turns a print dialog's page choice into 0-based page indexes, checking them against the page
 * count. Typed text is split at commas, then at hyphens, and one bad piece rejects the whole text
 * instead of printing part of it.
 */
#include "view/PrintSource.h"

#include <QStringList>

#include <array>

namespace {

// Blanks around the number are dropped, so the 5 in "1-3, 5" is read. Empty text fails the
// conversion, which makes "1,,3" invalid.
std::optional<int> PageNumber(const QString& text, int pageCount) {
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    if (!ok || number < 1 || number > pageCount)
        return std::nullopt;
    return number;
}

std::optional<std::vector<int>> ParseRanges(const QString& ranges, int pageCount) {
    std::vector<int> pages;
    for (const QString& item : ranges.split(QLatin1Char(','))) {
        const QStringList ends = item.split(QLatin1Char('-'));
        if (ends.size() > 2)
            return std::nullopt;
        // Without a hyphen, front and back are the same piece, so "5" becomes the span 5 to 5 and
        // yields index 4. "1-3, 5" yields 0, 1, 2, 4, and repeated pages stay repeated.
        const std::optional<int> first = PageNumber(ends.front(), pageCount);
        const std::optional<int> last = PageNumber(ends.back(), pageCount);
        if (!first || !last || *last < *first)
            return std::nullopt;
        for (int number = *first; number <= *last; ++number)
            pages.push_back(number - 1);
    }
    return pages;
}

}  // namespace

std::optional<std::vector<int>> PrintPages(const PrintSource& source, const PrintPageChoice& choice) {
    if (source.pageCount <= 0)
        return std::nullopt;
    switch (choice.kind) {
    case PrintPageChoice::Kind::All: {
        std::vector<int> pages(static_cast<size_t>(source.pageCount));
        for (int i = 0; i < source.pageCount; ++i)
            pages[static_cast<size_t>(i)] = i;
        return pages;
    }
    case PrintPageChoice::Kind::CurrentPage:
    case PrintPageChoice::Kind::CurrentView:
        // The current view prints from the same single page index as the current page.
        if (source.currentPage < 0 || source.currentPage >= source.pageCount)
            return std::nullopt;
        return std::vector<int>{source.currentPage};
    case PrintPageChoice::Kind::Ranges: return ParseRanges(choice.ranges, source.pageCount);
    }
    return std::nullopt;
}

QString GetUnitName(int unit) {
    static constexpr std::array<const char*, 5> kUnits = {"px", "in", "cm", "pica", "mm"};
    if (unit < 0 || unit >= static_cast<int>(kUnits.size()))
        return QString();
    return QString::fromLatin1(kUnits[static_cast<size_t>(unit)]);
}
