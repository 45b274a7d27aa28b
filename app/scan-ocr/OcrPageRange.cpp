/*
 * Turns the typed page list into one flag per page. The text is cut at commas and semicolons,
 * ReadNumber reads the ends of each piece, and a single bad number makes the whole result empty.
 */
#include "scan-ocr/OcrPageRange.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// A decimal number as C reads one: leading blanks and one sign, digits up to the first
// other character, 0 without digits.
long long ReadNumber(const QString& text) {
    int i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        negative = text[i++] == QLatin1Char('-');
    long long value = 0;
    constexpr long long kLargest = 1'000'000'000LL;
    while (i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9')) {
        // The cap holds value at 1,000,000,000, so the next step stays far inside long long
        // however many digits follow.
        value = std::min(kLargest, value * 10 + (text[i].unicode() - u'0'));
        ++i;
    }
    return negative ? -value : value;
}

}  // namespace

std::vector<bool> ParseOcrPageRange(const QString& text, int pageCount) {
    if (pageCount < 1)
        return {};
    std::vector<bool> selected(static_cast<size_t>(pageCount), false);
    const QString whole = text.trimmed();
    if (whole.isEmpty())
        return std::vector<bool>(static_cast<size_t>(pageCount), true);
    static const QRegularExpression kSeparators(QStringLiteral("[,;]"));
    for (const QString& rawPiece : whole.split(kSeparators)) {
        const QString piece = rawPiece.trimmed();
        if (piece.isEmpty())
            continue;
        // Searching from index 1 leaves a leading minus to the number: "-3" is read as -3 and
        // refused. In "3-" the end reads as 0 and is refused too.
        const int dash = piece.indexOf(QLatin1Char('-'), 1);
        long long first = 0;
        long long last = 0;
        if (dash > 0) {
            first = ReadNumber(piece.left(dash));
            last = ReadNumber(piece.mid(dash + 1));
        } else {
            first = last = ReadNumber(piece);
        }
        if (first < 1 || last < 1)
            return {};
        if (first > last)
            std::swap(first, last);
        // Pages past the end are ignored: "8-20" in a document of 10 pages selects 8 to 10, while
        // "12" alone selects none and ends in the empty result below.
        for (long long page = first; page <= std::min<long long>(last, pageCount); ++page)
            selected[static_cast<size_t>(page - 1)] = true;
    }
    if (std::none_of(selected.begin(), selected.end(), [](bool on) { return on; }))
        return {};
    return selected;
}
