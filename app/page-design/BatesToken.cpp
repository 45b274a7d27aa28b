/*
 * Converts a Bates number between typed text, the number struct and the token. BatesNumberOf and
 * BatesStartText serve the Start At field; BuildBatesToken and ParseBatesToken write and read the
 * token. Nothing is escaped, so AreBatesFieldsValid has to pass before a token is built.
 */
#include "page-design/BatesToken.h"

#include <QStringList>

namespace {

constexpr int kLeastDigits = 4;
constexpr char kMarker[] = "<<Bates Number#";
constexpr char kCloser[] = ">>";

}  // namespace

// The digit count is the length of the whole text, sign and trailing characters included: 000123A
// gives 7 digits and start 123. A start too large for 64 bits becomes 0.
BatesNumber BatesNumberOf(const QString& startText, const QString& prefix, const QString& suffix) {
    BatesNumber number;
    number.digits = std::max(static_cast<int>(startText.size()), kLeastDigits);
    const QString trimmed = startText.trimmed();
    qsizetype end = 0;
    if (end < trimmed.size() && (trimmed[end] == u'-' || trimmed[end] == u'+'))
        ++end;
    while (end < trimmed.size() && trimmed[end].isDigit() && trimmed[end].unicode() < 128)
        ++end;
    bool ok = false;
    const qlonglong start = trimmed.left(end).toLongLong(&ok);
    number.start = ok ? start : 0;
    number.prefix = prefix;
    number.suffix = suffix;
    return number;
}

QString BatesStartText(const BatesNumber& number) {
    const bool negative = number.start < 0;
    QString digits = QString::number(negative ? -number.start : number.start);
    // The sign takes one place of the width: -5 with 5 digits becomes -0005, which BatesNumberOf
    // reads back unchanged.
    const int width = std::max(number.digits, kLeastDigits) - (negative ? 1 : 0);
    if (digits.size() < width)
        digits.prepend(QString(width - digits.size(), u'0'));
    return negative ? u'-' + digits : digits;
}

bool AreBatesFieldsValid(const QString& prefix, const QString& suffix) {
    for (const QString& field : {prefix, suffix}) {
        if (field.contains(u'#') || field.contains(QLatin1String(kCloser)))
            return false;
    }
    // Parsing stops at the first closer, so a suffix of A> would come back as A.
    return !suffix.endsWith(u'>');
}

QString BuildBatesToken(const BatesNumber& number) {
    return QLatin1String(kMarker) + QString::number(number.digits) + u'#' + QString::number(number.start) + u'#' +
           number.prefix + u'#' + number.suffix + QLatin1String(kCloser);
}

bool ParseBatesToken(const QString& text, BatesNumber& number) {
    const qsizetype open = text.indexOf(QLatin1String(kMarker));
    if (open < 0)
        return false;
    // sizeof counts the terminating null, hence the minus one.
    const qsizetype body = open + qsizetype(sizeof(kMarker)) - 1;
    const qsizetype close = text.indexOf(QLatin1String(kCloser), body);
    if (close < 0)
        return false;
    const QStringList fields = text.mid(body, close - body).split(u'#');
    // Prefix and suffix may be absent and then read as empty.
    if (fields.size() < 2 || fields.size() > 4)
        return false;
    bool digitsOk = false;
    bool startOk = false;
    const int digits = fields[0].toInt(&digitsOk);
    const qlonglong start = fields[1].toLongLong(&startOk);
    if (!digitsOk || !startOk)
        return false;
    number.digits = std::max(digits, 1);
    number.start = start;
    number.prefix = fields.size() > 2 ? fields[2] : QString();
    number.suffix = fields.size() > 3 ? fields[3] : QString();
    return true;
}
