// A number with its noun, worded for exactly one ("1 page") or for any other number
// ("%1 pages"); both texts come from the string tables.
#pragma once

#include <QString>

// The one-text when count is 1 (its %1, when it has one, becomes 1), else the other text
// with the count in place of %1.
QString CountText(qint64 count, const QString& oneText, const QString& otherText);
