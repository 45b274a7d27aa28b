/*
 * Checks that a PDF date text is read into a PdfDateTime field by field, that the value is written
 * back in the exact PDF form, and that a fresh value carries the local zone. The parse cases start
 * from a fixed value, so a field the text does not reach stays recognisable. They compare through
 * ToPdfString, so they rely on the writer, which has exact-text checks of its own.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "base/values/PdfDateTime.h"

namespace {

// No field here equals what a parse case puts in its place, so a field wrongly skipped or wrongly
// overwritten changes the result.
PdfDateTime Known() {
    PdfDateTime value;
    value.year = 1999;
    value.month = 9;
    value.day = 9;
    value.hour = 9;
    value.minute = 9;
    value.second = 9;
    value.zoneHours = 1;
    value.zoneMinutes = 15;
    return value;
}

struct ParseCase {
    const char* text;
    PdfDateTime expected;
};

// Fields go in order from year to zone minutes, and those left out keep the value of Known():
// With({2023, 12}) is 9 December 2023, 09:09:09, zone +01'15'.
PdfDateTime With(std::initializer_list<int> fields) {
    PdfDateTime value = Known();
    const int* f = fields.begin();
    const size_t n = fields.size();
    if (n > 0)
        value.year = static_cast<uint16_t>(f[0]);
    if (n > 1)
        value.month = static_cast<uint8_t>(f[1]);
    if (n > 2)
        value.day = static_cast<uint8_t>(f[2]);
    if (n > 3)
        value.hour = static_cast<uint8_t>(f[3]);
    if (n > 4)
        value.minute = static_cast<uint8_t>(f[4]);
    if (n > 5)
        value.second = static_cast<uint8_t>(f[5]);
    if (n > 6)
        value.zoneHours = static_cast<int8_t>(f[6]);
    if (n > 7)
        value.zoneMinutes = static_cast<uint8_t>(f[7]);
    return value;
}

TEST(PdfDateTime, ParseChangesOnlyTheFieldsTheTextReaches) {
    // Reading stops at the first character that does not fit and keeps what came before:
    // "D:20X31201" sets the year to 20 and nothing else, and "+08x30" sets the zone hours but
    // leaves the minutes at 15. A "Z" leaves the whole zone as it was.
    const ParseCase cases[] = {
        {"D:20231201123045+08'00'", With({2023, 12, 1, 12, 30, 45, 8, 0})},
        {"D:20231201123045-05'30'", With({2023, 12, 1, 12, 30, 45, -5, 30})},
        {"D:2023", With({2023})},
        {"D:202", With({202})},
        {"D:20X31201", With({20})},
        {"D:20231201123045Z", With({2023, 12, 1, 12, 30, 45})},
        {"2023-12-01 10:20:30", With({2023, 12, 1, 10, 20, 30})},
        {"D:202312", With({2023, 12})},
        {"D:20231201123045+8", With({2023, 12, 1, 12, 30, 45, 8})},
        {"D:20231201123045+08x30", With({2023, 12, 1, 12, 30, 45, 8})},
        {"", Known()},
        {"D:", Known()},
    };
    for (const ParseCase& c : cases) {
        PdfDateTime value = Known();
        value.Parse(c.text);
        EXPECT_EQ(value.ToPdfString(), c.expected.ToPdfString()) << c.text;
    }
}

TEST(PdfDateTime, WritesTheExactPdfForm) {
    EXPECT_EQ(With({2023, 12, 1, 12, 30, 45, 8, 0}).ToPdfString(), "D:20231201123045+08'00'");
    EXPECT_EQ(With({2023, 12, 1, 12, 30, 45, -5, 30}).ToPdfString(), "D:20231201123045-05'30'");
    EXPECT_EQ(With({2023, 1, 2, 3, 4, 5, 0, 0}).ToPdfString(), "D:20230102030405+00'00'");
}

TEST(PdfDateTime, ConstructionFromTextStartsFromNow) {
    const PdfDateTime now;
    const PdfDateTime parsed("D:2001");
    // Only fields that seldom change are compared with now, since the two objects are built at
    // different moments.
    EXPECT_EQ(parsed.year, 2001);
    EXPECT_EQ(parsed.month, now.month);
    EXPECT_EQ(parsed.zoneHours, now.zoneHours);
}

TEST(PdfDateTime, TheZoneOfNowIsTheLocalOffset) {
    struct ZoneCase {
        const char* tz;
        int hours;
        int minutes;
    };
    // POSIX TZ names the offset west of UTC: "UTC-03:30" is three and a half hours east.
    const ZoneCase cases[] = {{"UTC0", 0, 0}, {"EST5", -5, 0}, {"UTC-03:30", 3, 30}, {"UTC03:30", -3, 30}};
    // Copied into a string, because setenv may invalidate the pointer that getenv returned.
    const std::string saved = std::getenv("TZ") ? std::getenv("TZ") : "";
    for (const ZoneCase& c : cases) {
        setenv("TZ", c.tz, 1);
        // Makes the C library take up the new TZ before the time is read.
        tzset();
        const PdfDateTime now;
        // The hours alone carry the sign: "UTC03:30" gives -3 and 30, not -30.
        EXPECT_EQ(now.zoneHours, c.hours) << c.tz;
        EXPECT_EQ(now.zoneMinutes, c.minutes) << c.tz;
    }
    if (saved.empty())
        unsetenv("TZ");
    else
        setenv("TZ", saved.c_str(), 1);
    tzset();
}

TEST(PdfDateTime, DisplayFormRollsOverAndAppendsTheZone) {
    // Month 13 of 2023 has to be shown as January 2024.
    PdfDateTime value = With({2023, 13, 5, 10, 20, 30, -5, 30});
    const QString date = FormatPackedDateTime(value, false, true);
    const QString withZone = FormatPackedDateTime(value, true, false);
    EXPECT_TRUE(date.contains(QStringLiteral("2024")) || date.contains(QStringLiteral("24"))) << date.toStdString();
    EXPECT_TRUE(withZone.startsWith(date + u' ')) << withZone.toStdString();
    EXPECT_TRUE(withZone.endsWith(QStringLiteral(" -05:30"))) << withZone.toStdString();
    EXPECT_FALSE(FormatPackedDateTime(value, false, false).contains(u'+'));
}

}  // namespace
