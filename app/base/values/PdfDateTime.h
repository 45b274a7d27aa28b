// PdfDateTime: a date-time value of a PDF file, read tolerantly from "D:YYYYMMDDHHmmSS+HH'mm'"
// and written in exactly that form.
#pragma once

#include <QString>

#include <cstdint>
#include <string>

struct PdfDateTime {
    uint16_t year = 0;
    uint8_t month = 0;
    uint8_t day = 0;
    uint8_t hour = 0;
    uint8_t minute = 0;
    uint8_t second = 0;
    int8_t zoneHours = 0;     // offset of local time from UTC in whole hours, east positive
    uint8_t zoneMinutes = 0;  // the rest of the offset; the sign is zoneHours'

    // The current local time with its current offset from UTC.
    PdfDateTime();
    // The current local time, then Parse(text): fields the text does not reach keep it.
    explicit PdfDateTime(const char* text);

    void SetNow();
    // Changes only the fields the text reaches; never fails.
    void Parse(const char* text);
    std::string ToPdfString() const;
};

// The value as the user's locale shows a date and time ("date time"), or the date alone;
// withZone appends " +HH:MM" (dateOnly wins over withZone). Fields out of range roll over
// (month 13 is January of the next year).
QString FormatPackedDateTime(PdfDateTime value, bool withZone, bool dateOnly);
