/*
 * Turns the page range a user types into zero-based page indexes. The text is checked and split at
 * commas, each part is read as a number or a span, and the parts are then tested against the page
 * count or expanded into a list. The checks and the list builder read parts through the same
 * ReadPart, so they agree on what a part means.
 */
#include "print-mail/PageRangeText.h"

namespace page_range {

namespace {

bool IsBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

// Leading white space, an optional sign, then digits up to the first other character; a
// text without digits is 0.
long ReadInteger(const QString& text) {
    int i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    long value = 0;
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
        // Further digits are skipped once the value reaches 100000000, so the result never exceeds
        // 999999999 and fits a 32-bit long: "12345678901" reads as 123456789.
        if (value < 100000000)
            value = value * 10 + (text[i].unicode() - '0');
    }
    return negative ? -value : value;
}

struct RangePart {
    bool span = false;
    long first = 0;
    long last = 0;
};

RangePart ReadPart(const QString& text) {
    // Only the first hyphen splits. In "1-3-5" the right side is "3-5", and ReadInteger stops at
    // its hyphen with 3.
    const int hyphen = text.indexOf(QLatin1Char('-'));
    if (hyphen < 0)
        return {false, ReadInteger(text), 0};
    return {true, ReadInteger(text.left(hyphen)), ReadInteger(text.mid(hyphen + 1))};
}

bool PartInRange(const QString& text, int pageCount) {
    const RangePart part = ReadPart(text);
    // A part of blanks only, as in "1, ,2", passes the syntax check but reads as 0 and is refused
    // here.
    if (part.first < 1 || part.first > pageCount)
        return false;
    return !part.span || (part.last >= 1 && part.last <= pageCount);
}

QString WholeDocument(int pageCount) { return QStringLiteral("1-%1").arg(pageCount); }

}  // namespace

bool CheckSyntax(const QString& text) {
    if (text.isEmpty())
        return false;
    // A comma at the end is let through; Split drops the empty part it leaves.
    if (text.front() == QLatin1Char('-') || text.front() == QLatin1Char(',') || text.back() == QLatin1Char('-'))
        return false;
    for (QChar c : text) {
        if (!IsBlank(c) && c != QLatin1Char(',') && c != QLatin1Char('-') &&
            !(c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            return false;
    }
    const auto blankOrDigit = [](QChar c) { return IsBlank(c) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')); };
    // The two end characters are left out so that both neighbours exist. "1,-2" fails at the
    // comma, whose right neighbour is a hyphen.
    for (int i = 1; i + 1 < text.size(); ++i) {
        if ((text[i] == QLatin1Char(',') || text[i] == QLatin1Char('-')) &&
            (!blankOrDigit(text[i - 1]) || !blankOrDigit(text[i + 1])))
            return false;
    }
    return true;
}

bool Split(const QString& text, int pageCount, QStringList* parts) {
    if (!CheckSyntax(text)) {
        *parts = QStringList{WholeDocument(pageCount)};
        return false;
    }
    *parts = text.split(QLatin1Char(','));
    if (parts->size() > 1 && parts->back().isEmpty())
        parts->removeLast();
    return true;
}

bool IsValid(const QString& text, int pageCount) {
    QStringList parts;
    if (!Split(text, pageCount, &parts))
        return false;
    for (const QString& part : parts) {
        if (!PartInRange(part, pageCount))
            return false;
    }
    return true;
}

bool ClampParts(QStringList* parts, int pageCount) {
    for (const QString& part : *parts) {
        // The loop has to end with this branch, because the assignment replaces the list being
        // walked.
        if (!PartInRange(part, pageCount)) {
            *parts = QStringList{WholeDocument(pageCount)};
            return false;
        }
    }
    return true;
}

std::vector<int> BuildPageList(const QStringList& parts, int pageCount) {
    std::vector<int> pages;
    // Must come before the fallbacks below, which assume that page index 0 exists.
    if (pageCount <= 0)
        return pages;
    const auto inside = [pageCount](long index) { return index >= 0 && index < pageCount; };
    for (const QString& text : parts) {
        const RangePart part = ReadPart(text);
        if (part.span) {
            long from = part.first - 1;
            long to = part.last - 1;
            if (!inside(from) || !inside(to)) {
                from = 0;
                to = pageCount - 1;
            }
            // The end is tested after the push, so both ends are included in either direction:
            // "8-4" gives 7, 6, 5, 4, 3.
            const long step = to >= from ? 1 : -1;
            for (long index = from;; index += step) {
                pages.push_back(static_cast<int>(index));
                if (index == to)
                    break;
            }
        } else {
            const long index = part.first - 1;
            pages.push_back(inside(index) ? static_cast<int>(index) : 0);
        }
    }
    return pages;
}

}  // namespace page_range
