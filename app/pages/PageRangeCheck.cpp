/*
 * Splits the typed text at its commas, checks the pieces from left to right and builds a tidy text
 * from those that pass. The first bad piece ends the check with a message that quotes it, so a
 * verdict carries either a problem or a text.
 */
#include "pages/PageRangeCheck.h"

#include <QRegularExpression>
#include <QStringList>

#include <limits>

#include "base/resources/StringTable.h"
#include "base/lang/LanguageLayer.h"

namespace {

// One piece: a number, or two numbers joined by a hyphen.
const QRegularExpression& PiecePattern() {
    // Spaces round the hyphen are allowed: "7 - 10" captures 7 and 10, and "7" leaves the second
    // capture empty.
    static const QRegularExpression pattern(QStringLiteral("^(\\d+)\\s*(?:-\\s*(\\d+))?$"));
    return pattern;
}

// The number of a run of digits; digits too many for an int read as past every page.
qint64 PageNumber(const QString& digits) {
    bool ok = false;
    const qint64 number = digits.toLongLong(&ok);
    return ok ? number : std::numeric_limits<qint64>::max();
}

PageRangeVerdict Refused(const QString& message) { return {message, {}}; }

}  // namespace

PageRangeVerdict CheckPageRangeText(const QString& typed, int pageCount) {
    QStringList pieces;
    for (const QString& raw : typed.split(QLatin1Char(','))) {
        const QString piece = raw.trimmed();
        if (piece.isEmpty())
            continue;
        const QRegularExpressionMatch match = PiecePattern().match(piece);
        if (!match.hasMatch())
            return Refused(LoadLangString(strings::kRangeNotPages).arg(piece));
        const qint64 first = PageNumber(match.captured(1));
        const qint64 last = match.captured(2).isEmpty() ? first : PageNumber(match.captured(2));
        // Tested before the order of the pair, so "3-0" is refused for its zero and "5-2" as
        // reversed.
        if (first < 1 || last < 1)
            return Refused(LoadLangString(strings::kRangeStartsAtOne).arg(piece));
        if (first > last)
            return Refused(LoadLangString(strings::kRangeReversed).arg(piece));
        // The pair is in order by now, so checking its last page covers both.
        if (last > pageCount)
            return Refused(LoadLangString(strings::kRangeBeyondEnd).arg(piece).arg(pageCount));
        // Rebuilt from the numbers: "007" becomes "7", and "3-3" becomes "3".
        pieces.append(first == last ? QString::number(first) : QStringLiteral("%1-%2").arg(first).arg(last));
    }
    // Reached with nothing gathered for an empty text or one of commas and spaces alone.
    if (pieces.isEmpty())
        return Refused(LoadLangString(strings::kRangeEmpty));
    return {{}, pieces.join(QLatin1Char(','))};
}
