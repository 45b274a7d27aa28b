/*
 * Formats a valid date through the given locale's short form.
 */
#include "base/values/FileDateText.h"

QString FileDateText(const QDate& date, const QLocale& locale) {
    return date.isValid() ? locale.toString(date, QLocale::ShortFormat) : QString();
}
