/*
 * Chooses between two texts by the count; 0 and negative counts take the other text.
 */
#include "base/resources/CountText.h"

QString CountText(qint64 count, const QString& oneText, const QString& otherText) {
    if (count != 1)
        return otherText.arg(count);
    // Without a %1 in the text, arg() would warn of a missing argument.
    return oneText.contains(QLatin1String("%1")) ? oneText.arg(count) : oneText;
}
