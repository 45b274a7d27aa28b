// The Bates token the Bates dialog writes into the mark's header and footer texts, which the
// engine replaces on each page by the page's number:
// "<<Bates Number#digits#start#prefix#suffix>>". Every field is written, empty ones too, so
// a prefix without a suffix reads back as the prefix.
#pragma once

#include <QString>

#include <cstdint>

struct BatesNumber {
    int digits = 4;     // at least this many digits, with leading zeros
    int64_t start = 1;  // the number of the first page of the range
    QString prefix;
    QString suffix;
};

// The number a Start At text gives: its length (at least 4) as the digits and its leading
// decimal digits (after an optional sign) as the start, 0 when there are none.
BatesNumber BatesNumberOf(const QString& startText, const QString& prefix, const QString& suffix);
// The start as the dialog shows it: at least `digits` characters, zeros in front.
QString BatesStartText(const BatesNumber& number);

// False when the prefix or the suffix would break the token: a "#" splits its fields, a
// ">>" (or a suffix ending in ">") ends it early.
bool AreBatesFieldsValid(const QString& prefix, const QString& suffix);

QString BuildBatesToken(const BatesNumber& number);
// The number of a text that holds a token; false when it holds none.
bool ParseBatesToken(const QString& text, BatesNumber& number);
