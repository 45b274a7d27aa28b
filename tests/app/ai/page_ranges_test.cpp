// Page-range texts: the items as the cards write them, and the pages they select in a
// document, with every item that names no page of it refused by name.
#include <gtest/gtest.h>

#include <vector>

#include "ai/commands/ParsePageRanges.h"

namespace {

using namespace ai_commands;

// Checks three steps that turn a typed page range into work: ParsePageRanges splits the text into
// first pages and counts, SelectPages turns it into sorted pages of a given document, and
// RunsOfPages joins neighbours again. Typed pages count from 1 and results from 0. An item ends
// with its comma, so text after the last comma is no item to the parser, while SelectPages refuses
// it by name.
TEST(ParsePageRangesTest, ItemsAsWritten) {
    const struct {
        const char* text;
        std::vector<int> firsts;
        std::vector<int> counts;
    } cases[] = {
        {"5,", {4}, {1}},    {"2-4,7-7,", {1, 6}, {3, 1}}, {"3", {}, {}},        {",1,", {}, {}},
        {"1-3,5", {0}, {3}}, {"-2,", {-3}, {1}},           {"1--1,", {0}, {-1}}, {"", {}, {}},
    };
    for (const auto& c : cases) {
        const PageRangeItems items = ParsePageRanges(QString::fromUtf8(c.text));
        EXPECT_EQ(items.firsts, c.firsts) << c.text;
        EXPECT_EQ(items.counts, c.counts) << c.text;
    }
}

TEST(SelectPagesTest, SortedPagesOfTheDocumentAndRefusedItemsByName) {
    // oddEven 0 keeps all pages, 1 those with odd numbers (indexes 0, 2, 4) and 2 the even ones. A
    // refused item does not empty the selection: "x,2," still selects index 1.
    const struct {
        const char* text;
        int pageCount;
        int oddEven;
        std::vector<int> pages;
        QStringList refused;
        bool all;
    } cases[] = {
        {"5,2-3,", 6, 0, {1, 2, 4}, {}, false},
        {"2-3,5,", 6, 0, {1, 2, 4}, {}, false},
        {"1--1,", 6, 0, {0, 1, 2, 3, 4, 5}, {}, true},
        {"-1,", 3, 0, {0, 1, 2}, {}, true},
        {"2-4,3-5,", 6, 0, {1, 2, 3, 4}, {}, false},  // overlaps count once
        {"4-2,", 6, 0, {}, {"4-2"}, false},
        {"7,", 6, 0, {}, {"7"}, false},
        {"0,", 6, 0, {}, {"0"}, false},
        {"x,2,", 6, 0, {1}, {"x"}, false},
        {"-1-5,", 6, 0, {}, {"-1-5"}, false},
        {"1-3,5", 6, 0, {0, 1, 2}, {"5"}, false},  // a lost comma is not passed over silently
        {"99999999999,", 6, 0, {}, {"99999999999"}, false},
        {"1-6,", 6, 1, {0, 2, 4}, {}, false},
        {"1-6,", 6, 2, {1, 3, 5}, {}, false},
        {"", 6, 0, {}, {}, false},
    };
    for (const auto& c : cases) {
        const PageSelection selection = SelectPages(QString::fromUtf8(c.text), c.pageCount, c.oddEven);
        EXPECT_EQ(selection.pages, c.pages) << c.text;
        EXPECT_EQ(selection.refused, c.refused) << c.text;
        EXPECT_EQ(selection.allPages, c.all) << c.text;
    }
}

TEST(SelectPagesTest, RefusalNamesTheItemsAndThePageCount) {
    // 9 lies past the sixth page and 3-1 runs backwards; the sound item 2 does not make the
    // selection accepted.
    const PageSelection selection = SelectPages(QStringLiteral("2,9,3-1,"), 6);
    EXPECT_FALSE(selection.Accepted());
    const QString text = RefusalText(selection, 6);
    EXPECT_TRUE(text.contains(QStringLiteral("9, 3-1"))) << text.toStdString();
    // No refused item contains a 6, so the digit can only come from the page count.
    EXPECT_TRUE(text.contains(QStringLiteral("6"))) << text.toStdString();
}

TEST(RunsOfPagesTest, ConsecutivePagesJoin) {
    // A run is a first page and a length: 1 and 2 join to {1, 2}, and 4 stands alone as {4, 1}.
    EXPECT_EQ(RunsOfPages({1, 2, 4}), (std::vector<PageRunOf>{{1, 2}, {4, 1}}));
    EXPECT_EQ(RunsOfPages({}), std::vector<PageRunOf>{});
}

}  // namespace
