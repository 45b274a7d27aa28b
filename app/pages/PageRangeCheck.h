// Checks a page-range text as the user typed it ("1,3,5,7-10") against the pages of a
// document before a page dialog hands it on: every piece is a page number or a "first-last"
// pair within 1..page count. Empty pieces between commas are passed over.
#pragma once

#include <QString>

struct PageRangeVerdict {
    QString problem;  // what is wrong, in the user's words; empty when the text is usable
    QString text;     // the pieces without spaces, joined with commas; empty with a problem
    bool ok() const { return problem.isEmpty(); }
};

PageRangeVerdict CheckPageRangeText(const QString& typed, int pageCount);
