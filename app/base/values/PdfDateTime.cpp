/*
 * Reads a PDF date string into separate fields, writes them back, and formats them for display.
 * Both constructors start from the current time; Parse then overwrites the fields from left to
 * right and returns where the text ends or stops fitting. Values are stored as read, without a
 * range check, and FormatPackedDateTime leaves it to mktime to bring them into range.
 */
#include "base/values/PdfDateTime.h"

#include <QDate>
#include <QLocale>
#include <QTime>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

// Reads a number of at most `width` characters; the first non-digit ends it without being
// consumed but counts as examined. Answers how many characters were examined.
int ReadFixedField(const char*& p, int width, int& value) {
    // Parse reuses one variable for the year and both zone parts, so an earlier number must not
    // remain in it.
    value = 0;
    int examined = 0;
    while (examined < width && *p) {
        ++examined;
        // For "20x4" and width 4 this answers 3 with the value 20, and p stays on the "x".
        if (!std::isdigit(static_cast<unsigned char>(*p)))
            break;
        value = value * 10 + (*p - '0');
        ++p;
    }
    return examined;
}

// Takes up to two digits, skipping anything that is not one (so "12-01" reads like "1201").
int ReadLooseField(const char*& p) {
    // If the text ends early, the digits found so far count: "5" gives 5, and no digit gives 0.
    int value = 0;
    int digits = 0;
    while (digits < 2 && *p) {
        if (std::isdigit(static_cast<unsigned char>(*p))) {
            value = value * 10 + (*p - '0');
            ++digits;
        }
        ++p;
    }
    return value;
}

}  // namespace

PdfDateTime::PdfDateTime() { SetNow(); }

PdfDateTime::PdfDateTime(const char* text) {
    SetNow();
    Parse(text);
}

void PdfDateTime::SetNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    year = static_cast<uint16_t>(local.tm_year + 1900);
    month = static_cast<uint8_t>(local.tm_mon + 1);
    day = static_cast<uint8_t>(local.tm_mday);
    hour = static_cast<uint8_t>(local.tm_hour);
    minute = static_cast<uint8_t>(local.tm_min);
    second = static_cast<uint8_t>(local.tm_sec);
    // The offset in force at this moment, daylight saving included, so the written time
    // and its zone name the same instant.
    const long offset = local.tm_gmtoff;
    // Division truncates toward zero: an offset of -12600 seconds gives -3 hours, and labs makes
    // the rest 30 minutes.
    zoneHours = static_cast<int8_t>(offset / 3600);
    zoneMinutes = static_cast<uint8_t>((std::labs(offset) % 3600) / 60);
}

void PdfDateTime::Parse(const char* text) {
    if (!text)
        return;
    const char* p = text;
    // Skips "D:" or any other prefix; a text without digits changes nothing.
    while (*p && !std::isdigit(static_cast<unsigned char>(*p)))
        ++p;
    if (!*p)
        return;

    int value = 0;
    const int yearExamined = ReadFixedField(p, 4, value);
    year = static_cast<uint16_t>(value);
    // The year is already stored at this point, so "202" sets it to 202 and leaves the other
    // fields alone.
    if (!*p || yearExamined < 4)
        return;

    uint8_t* const fields[] = {&month, &day, &hour, &minute, &second};
    for (uint8_t* field : fields) {
        *field = static_cast<uint8_t>(ReadLooseField(p));
        // "202403" sets the month to 3 and ends here, keeping day and time.
        if (!*p)
            return;
    }

    int sign = 0;
    // Any mark other than a sign, such as "Z", leaves both zone fields as they were.
    const char mark = *p++;
    if (mark == '+')
        sign = 1;
    else if (mark == '-')
        sign = -1;
    else
        return;

    const int hoursExamined = ReadFixedField(p, 2, value);
    // The hours are kept even if the minutes never follow; "-05'30'" gives -5 and 30.
    zoneHours = static_cast<int8_t>(sign * value);
    if (!*p || hoursExamined < 2)
        return;
    if (*p++ != '\'')
        return;
    ReadFixedField(p, 2, value);
    zoneMinutes = static_cast<uint8_t>(value);
}

std::string PdfDateTime::ToPdfString() const {
    char buffer[64];
    // The sign is written separately, hence abs: -3 and 30 become "-03'30'".
    std::snprintf(buffer, sizeof buffer, "D:%04d%02d%02d%02d%02d%02d%c%02d'%02d'", year, month, day, hour, minute,
                  second, zoneHours >= 0 ? '+' : '-', std::abs(zoneHours), zoneMinutes);
    return buffer;
}

QString FormatPackedDateTime(PdfDateTime value, bool withZone, bool dateOnly) {
    std::tm fields{};
    fields.tm_year = value.year - 1900;
    fields.tm_mon = value.month - 1;
    fields.tm_mday = value.day;
    fields.tm_hour = value.hour;
    fields.tm_min = value.minute;
    fields.tm_sec = value.second;
    // Lets mktime decide from the date whether daylight saving applies.
    fields.tm_isdst = -1;
    // The raw fields serve as the fallback when mktime cannot represent the time.
    QDate date(value.year, value.month, value.day);
    QTime time(value.hour, value.minute, value.second);
    // Normalizes the fields: February 30, 2023 comes back as March 2, 2023.
    const std::time_t stamp = std::mktime(&fields);
    std::tm local{};
    if (stamp != std::time_t(-1) && localtime_r(&stamp, &local)) {
        date = QDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
        time = QTime(local.tm_hour, local.tm_min, local.tm_sec);
    }

    const QLocale locale = QLocale::system();
    QString text = date.isValid() ? locale.toString(date, QLocale::ShortFormat)
                                  : QString::asprintf("%04d-%02d-%02d", value.year, value.month, value.day);
    if (dateOnly)
        return text;
    text += u' ';
    text += time.isValid() ? locale.toString(time, QLocale::ShortFormat)
                           : QString::asprintf("%02d:%02d:%02d", value.hour, value.minute, value.second);
    if (withZone) {
        // The zone is only appended; the time before it is not converted to the viewer's zone.
        text += QString::asprintf(" %c%02d:%02d", value.zoneHours >= 0 ? '+' : '-', std::abs(value.zoneHours),
                                  value.zoneMinutes);
    }
    return text;
}
