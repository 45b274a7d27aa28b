// Dates written into form fields by their format and read back from the fields' text.
#include <gtest/gtest.h>

#include <QString>

#include "view/forms/FieldDates.h"

void PrintTo(const FieldDate& date, std::ostream* out) { *out << date.year << "-" << date.month << "-" << date.day; }

namespace {

std::u16string U(const char* text) { return QString::fromUtf8(text).toStdU16String(); }

const FieldDate kToday{2026, 12, 13};

struct FormatCase {
    const char* format;
    FieldDate date;
    const char* text;
};

TEST(FieldDates, FormatWritesEachPartByItsRun) {
    const FormatCase cases[] = {
        {"yy/m/d", {2024, 3, 7}, "24/3/7"},
        {"yyyy-mm-dd", {2024, 3, 7}, "2024-03-07"},
        {"d/m/yy", {2024, 3, 7}, "7/3/24"},
        {"dd-mmm-yyyy", {2024, 3, 7}, "07-Mar-2024"},
        {"mmmm d, yyyy", {1999, 12, 31}, "December 31, 1999"},
        {"mmm d, yy", {2005, 9, 1}, "Sep 1, 05"},
        {"y.m.d", {2005, 9, 1}, "5.9.1"},
        {"yyyy", {987, 1, 1}, "0987"},
        {"dd.mm.yyyy HH:MM", {2024, 11, 2}, "02.11.2024 HH:MM"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(QString::fromStdU16String(FormatFieldDate(c.date, U(c.format))), QString(c.text)) << c.format;
}

struct ParseCase {
    const char* text;
    const char* format;
    FieldDate expected;
};

TEST(FieldDates, ParseReadsPartsInTheFormatsOrder) {
    const ParseCase cases[] = {
        {"24/3/7", "yy/m/d", {2024, 3, 7}},
        {"7/3/24", "d/m/yy", {2024, 3, 7}},
        {"2024-03-07", "yyyy-mm-dd", {2024, 3, 7}},
        // Two-digit years by the pivot: below 50 in this century, from 50 on in the last.
        {"1/2/49", "d/m/yy", {2049, 2, 1}},
        {"1/2/50", "d/m/yy", {1950, 2, 1}},
        {"1/2/99", "d/m/yy", {1999, 2, 1}},
        {"1/2/00", "d/m/yy", {2000, 2, 1}},
        // Month names, short or full, in any case.
        {"07-Mar-2024", "dd-mmm-yyyy", {2024, 3, 7}},
        {"07-mar-99", "dd-mmm-yy", {1999, 3, 7}},
        {"December 31, 1999", "mmmm d, yyyy", {1999, 12, 31}},
        {"Sept 9 2010", "mmm d yyyy", {2010, 9, 9}},
        // A format without runs keeps the order year, month, day.
        {"2020 5 6", "", {2020, 5, 6}},
        // Out of range parts keep today's.
        {"2024/13/7", "yyyy/m/d", {2024, 12, 7}},
        {"2024/3/32", "yyyy/m/d", {2024, 3, 13}},
        {"2200/3/7", "yyyy/m/d", {2026, 3, 7}},
        // Fewer than three parts, or none: today.
        {"3/7", "m/d", kToday},
        {"", "yy/m/d", kToday},
        {"Foo 7 2024", "mmm d yyyy", kToday},
    };
    for (const ParseCase& c : cases)
        EXPECT_EQ(ParseFieldDate(U(c.text), U(c.format), kToday), c.expected) << c.text << " as " << c.format;
}

TEST(FieldDates, WhatIsWrittenReadsBackAsTheSameDay) {
    const FieldDate days[] = {{2024, 3, 7}, {1951, 11, 30}, {2049, 1, 1}};
    for (const char* format : {"d/m/yy", "dd-mmm-yyyy", "mmmm d, yy", "yyyy-mm-dd"}) {
        for (const FieldDate& day : days)
            EXPECT_EQ(ParseFieldDate(FormatFieldDate(day, U(format)), U(format), kToday), day) << format;
    }
}

}  // namespace
