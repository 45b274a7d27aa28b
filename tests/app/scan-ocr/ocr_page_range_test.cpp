/*
 * Runs a table of range texts through ParseOcrPageRange and compares the returned flags, one per
 * page, where an empty vector means the text was rejected.
 */
#include <gtest/gtest.h>

#include "scan-ocr/OcrPageRange.h"

namespace {

struct RangeCase {
    const char* text;
    int pageCount;
    std::vector<bool> selected;  // empty: invalid
};

TEST(OcrPageRange, ReadsNumbersAndRanges) {
    const std::vector<bool> none;
    // Reversed ends are swapped, pages past the last are dropped and empty parts skipped, so
    // "2,,;9" on 3 pages leaves page 2; a 0 rejects even "2,0".
    const RangeCase cases[] = {
        {"", 3, {true, true, true}},
        {"  ", 2, {true, true}},
        {"3-1", 5, {true, true, true, false, false}},
        {"2-99", 5, {false, true, true, true, true}},
        {"1 - 3", 4, {true, true, true, false}},
        {"1,3;5", 5, {true, false, true, false, true}},
        {"2,,;9", 3, {false, true, false}},
        {"7", 5, none},
        {"6-9", 5, none},
        {"0", 5, none},
        {"-2", 5, none},
        {"a", 5, none},
        {"4-", 5, none},
        {"2,0", 5, none},
        {"", 0, none},
    };
    for (const RangeCase& c : cases)
        EXPECT_EQ(ParseOcrPageRange(QString::fromLatin1(c.text), c.pageCount), c.selected) << '"' << c.text << '"';
}

}  // namespace
