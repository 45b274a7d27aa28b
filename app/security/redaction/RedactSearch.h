// Finding what should be redacted: a literal text, or identity-card numbers, mobile and phone
// numbers, bank-card numbers and e-mail addresses by pattern, over the pages' text. A find knows the
// rectangles of its characters, one per line, so that it can become marks.
#pragma once

#include <QString>

#include <vector>

#include "pdsdk_types.h"

class IPDF_PageText;

// Mobile is the Chinese mobile number; InternationalPhone a number written with "+" and its
// country code (E.164); GroupedPhone a national number written in groups.
enum class RedactSearchKind : int {
    Literal = 0,
    IdCard = 1,
    Mobile = 2,
    BankCard = 3,
    Email = 4,
    InternationalPhone = 5,
    GroupedPhone = 6,
};

// A run of a page's text: its first character index and its length.
struct TextSpan {
    int start = 0;
    int length = 0;
    QString text;
};

struct RedactSearchMatch {
    int pageIndex = 0;
    std::vector<PageRect> rects;  // page space, one per line the find covers
    QString text;
};

// The digit check of the number kinds (ignoring every character but 0 to 9): 18 digits, or 17
// ending in X, for an ID card; 11 digits starting 1 and then 3 to 9 for a mobile; 16 to 19
// digits starting 4, 5 or 6 for a bank card; 8 to 15 digits for a "+" number; 9 to 12 digits
// for a grouped national number. Other kinds always pass.
bool ValidateRedactMatch(RedactSearchKind kind, const QString& match);

// The finds of the kind in one page's text, in text order and not overlapping. A number is
// never taken out of a longer run of digits. The literal kind finds the text without regard
// to letter case; an empty text finds nothing.
std::vector<TextSpan> FindRedactSpans(RedactSearchKind kind, const QString& pageText, const QString& literal);

// The finds of the kind in the loaded text of the page with the index, in text order.
std::vector<RedactSearchMatch> SearchPageText(IPDF_PageText& text, int pageIndex, RedactSearchKind kind,
                                              const QString& literal);
