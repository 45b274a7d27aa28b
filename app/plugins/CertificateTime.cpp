/*
 * Converts a fixed-width UTC stamp to epoch milliseconds by checking layout, digits and ranges
 * before any date arithmetic. That order matters: Digits indexes the text without a bounds check
 * of its own, and DaysInMonth needs a month from 1 to 12. CurrentCertificateTime reads the clock
 * on the same scale, so both results compare directly.
 */
#include "plugins/CertificateTime.h"

#include <chrono>

namespace plugins {

namespace {

// Reads count digits at text[pos]; false when any is not a digit.
bool Digits(const std::string& text, size_t pos, size_t count, int& value) {
    value = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days from 1970-01-01 to the date (proleptic Gregorian calendar).
int64_t DaysFromCivil(int year, int month, int day) {
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before.
    year -= month <= 2 ? 1 : 0;
    // Division truncates toward zero, so a negative year is shifted first: January of year 0
    // becomes year -1, era -1, yearOfEra 399.
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // For 1970-01-01 the era is 4, yearOfEra 369 and dayOfYear 306, so 584388 + 135080 - 719468
    // gives 0.
    return era * 146097 + dayOfEra - 719468;
}

}  // namespace

std::optional<int64_t> ParseCertificateTime(const std::string& text) {
    // 0123456789012345678901234
    // 2026-01-01T00:00:00.000Z
    if (text.size() != 24 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':' || text[19] != '.' || text[23] != 'Z')
        return std::nullopt;
    int year, month, day, hour, minute, second, millisecond;
    if (!Digits(text, 0, 4, year) || !Digits(text, 5, 2, month) || !Digits(text, 8, 2, day) ||
        !Digits(text, 11, 2, hour) || !Digits(text, 14, 2, minute) || !Digits(text, 17, 2, second) ||
        !Digits(text, 20, 3, millisecond))
        return std::nullopt;
    // The month tests come first so that DaysInMonth never indexes outside its table.
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    const int64_t seconds = DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
    return seconds * 1000 + millisecond;
}

int64_t CurrentCertificateTime() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace plugins
