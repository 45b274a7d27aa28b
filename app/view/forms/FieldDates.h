// Dates in form fields: a date written by a field's date format and a field's text read
// back as a date. In a format, a run of equal letters 'y', 'm' or 'd' is one part: "d" and
// "m" write the number, "dd" and "mm" two digits, "mmm" the month's short name ("Mar"),
// "mmmm" and longer its full name ("March"), "yyyy" the full year, "yy" two digits and "y"
// or "yyy" the year in this century without a leading zero. Other characters stand as they are.
#pragma once

#include <string>

struct FieldDate {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;    // 1..31

    bool operator==(const FieldDate&) const = default;
};

// A two-digit year below this is taken as 20yy, from it on as 19yy.
constexpr int kTwoDigitYearPivot = 50;

// The format fields without one of their own use.
inline constexpr char16_t kDefaultDateFormat[] = u"yy/m/d";

std::u16string FormatFieldDate(const FieldDate& date, const std::u16string& format);

// Reads the day, month and year from the text in the order the format gives them: numbers
// and month names (full or their first three letters, any case), anything else between them
// skipped. Text with fewer than three parts gives today; a part outside its range (a year
// outside 1900..2100, a month outside 1..12, a day outside 1..31) keeps today's.
FieldDate ParseFieldDate(const std::u16string& text, const std::u16string& format, const FieldDate& today);
