/*
 * Prepares the text parts of a mail message with functions that share no state: each takes a text
 * and answers a new value, leaving its argument unchanged.
 */
#include "print-mail/MailMessage.h"

namespace {

constexpr int kMaxNameLength = 120;

QString TrimSpaces(const QString& text) {
    int first = 0;
    int last = text.size();
    while (first < last && text[first] == QLatin1Char(' '))
        ++first;
    while (last > first && text[last - 1] == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

}  // namespace

QStringList SplitAddressList(const QString& text) {
    QString joined = text;
    // CR LF has to go first. Replacing LF alone would leave a CR on each address, which TrimSpaces
    // keeps because it removes spaces only.
    joined.replace(QStringLiteral("\r\n"), QStringLiteral(";"));
    joined.replace(QLatin1Char('\n'), QLatin1Char(';'));
    QStringList addresses;
    for (const QString& part : joined.split(QLatin1Char(';'))) {
        const QString address = TrimSpaces(part);
        if (!address.isEmpty() && !addresses.contains(address))
            addresses << address;
    }
    return addresses;
}

bool IsSafeAddress(const QString& address) {
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('-')) || trimmed.contains(QLatin1Char('?')) ||
        trimmed.contains(QLatin1String("mailto:"), Qt::CaseInsensitive))
        return false;
    for (QChar c : address) {
        if (c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

QString SafeAttachmentName(const QString& displayName) {
    QString name = displayName;
    // Without a separator both searches give -1, so mid(0) keeps the whole name.
    const int separator = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    name = name.mid(separator + 1);
    QString safe;
    for (QChar c : name) {
        if (c.category() == QChar::Other_Control || c == QLatin1Char(':') || c == QLatin1Char('*') ||
            c == QLatin1Char('"') || c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('|'))
            continue;
        safe += c;
    }
    int start = 0;
    while (start < safe.size() &&
           (safe[start] == QLatin1Char('.') || safe[start] == QLatin1Char('-') || safe[start].isSpace()))
        ++start;
    safe = safe.mid(start).trimmed();
    // Cuts from the left, so the file extension at the end survives.
    if (safe.size() > kMaxNameLength)
        safe = safe.right(kMaxNameLength);
    return safe.isEmpty() ? QStringLiteral("attachment") : safe;
}
