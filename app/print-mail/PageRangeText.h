// The custom page range a user types: digits, blanks, commas and hyphens, no separator at
// the start, no hyphen at the end, no two separators side by side. Parts are single page
// numbers or spans ("8-4" runs downwards); numbers are read as C's integer conversion reads
// them, so "1-3-5" is the span 1 to 3.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace page_range {

bool CheckSyntax(const QString& text);
// The comma-separated parts; a text that fails the syntax check gives the single part
// "1-N" and false.
bool Split(const QString& text, int pageCount, QStringList* parts);
// Every number of every part lies within 1 to N.
bool IsValid(const QString& text, int pageCount);
// Parts with a number outside 1 to N make the whole list "1-N" (and false).
bool ClampParts(QStringList* parts, int pageCount);
// The zero-based page indexes of the parts in order; a span outside the document becomes
// the whole document, a number outside it page 1. Duplicates stay.
std::vector<int> BuildPageList(const QStringList& parts, int pageCount);

}  // namespace page_range
