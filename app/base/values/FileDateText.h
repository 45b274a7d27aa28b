// The one form the program shows a file's date in: the day in the short form of the user's
// locale.
#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

// Empty for an invalid date.
QString FileDateText(const QDate& date, const QLocale& locale = QLocale());
