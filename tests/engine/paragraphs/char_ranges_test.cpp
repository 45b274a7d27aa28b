// Underline and strike-out range lists: adding, removing, following insertions and splits.
#include <gtest/gtest.h>

#include "paragraphs/char_ranges.h"

namespace {

// One edit of a range list. Both ends of a range are inclusive: removing 3 to 4 from {0, 9} leaves
// {0, 2} and {5, 9}.
struct RangeCase {
    const char* name;
    CharRanges before;
    // A -1 at either end stands for the whole list and clears it; the table has it as a when
    // adding and as b when removing.
    int a, b;
    bool add;
    CharRanges after;
    bool result;
};

// GoogleTest finds this overload by argument lookup and prints the case's name in its messages.
void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

class RangeEdit : public testing::TestWithParam<RangeCase> {};

TEST_P(RangeEdit, GivesTheListThePartsDescribe) {
    const RangeCase& c = GetParam();
    CharRanges list = c.before;
    EXPECT_EQ(c.add ? AddRange(list, c.a, c.b) : RemoveRange(list, c.a, c.b), c.result);
    // Compared for refused edits too: a call that returns false must leave the list as it was, so
    // removing 2 to 6 from {0, 3} doesn't trim it to {0, 1}.
    EXPECT_EQ(list, c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, RangeEdit,
    testing::Values(RangeCase{"AddJoinsOverlapped", {{0, 3}, {7, 9}}, 2, 5, true, {{0, 5}, {7, 9}}, true},
                    RangeCase{"AddExtendsTheEntryHoldingItsEnd", {{0, 3}, {7, 9}}, 4, 8, true, {{0, 3}, {4, 9}}, true},
                    RangeCase{"AddBridgesTwoEntries", {{0, 3}, {7, 9}}, 2, 8, true, {{0, 9}}, true},
                    RangeCase{"AddAbsorbsCoveredEntries", {{2, 3}, {5, 6}, {9, 9}}, 1, 7, true, {{1, 7}, {9, 9}}, true},
                    RangeCase{"AddInsertsInOrder", {{0, 1}, {8, 9}}, 4, 5, true, {{0, 1}, {4, 5}, {8, 9}}, true},
                    RangeCase{"TouchingEntriesStaySeparate", {{0, 3}}, 4, 6, true, {{0, 3}, {4, 6}}, true},
                    RangeCase{"AddMinusOneClears", {{0, 3}}, -1, 4, true, {}, true},
                    RangeCase{"AddOtherNegativeFails", {{0, 3}}, -2, 4, true, {{0, 3}}, false},
                    RangeCase{"RemoveSplits", {{0, 9}}, 3, 4, false, {{0, 2}, {5, 9}}, true},
                    RangeCase{"RemoveCutsTheHead", {{0, 9}}, 0, 4, false, {{5, 9}}, true},
                    RangeCase{"RemoveCutsTheTail", {{0, 9}}, 6, 9, false, {{0, 5}}, true},
                    RangeCase{"RemoveEqualDeletes", {{0, 3}, {5, 6}}, 5, 6, false, {{0, 3}}, true},
                    RangeCase{"RemoveOutsideFails", {{0, 3}}, 2, 6, false, {{0, 3}}, false},
                    RangeCase{"RemoveMinusOneClears", {{0, 3}}, 1, -1, false, {}, true}),
    [](const testing::TestParamInfo<RangeCase>& info) { return info.param.name; });

TEST(DecorationRanges, InsertionShiftsOrExtendsTheRanges) {
    CharRanges underlined = {{0, 3}};
    // Three characters typed at 4, just past the inclusive end 3, join the range because the last
    // argument is true: 3 + 3 = 6.
    ShiftDecorationRanges(underlined, 4, 3, true);
    EXPECT_EQ(underlined, (CharRanges{{0, 6}}));

    CharRanges later = {{5, 8}};
    ShiftDecorationRanges(later, 2, 3, false);
    EXPECT_EQ(later, (CharRanges{{8, 11}}));

    CharRanges inside = {{1, 6}};
    // An insertion strictly inside a range lengthens it even with false: the start stays at 1 and
    // the end moves from 6 to 8.
    ShiftDecorationRanges(inside, 3, 2, false);
    EXPECT_EQ(inside, (CharRanges{{1, 8}}));

    CharRanges startingThere = {{4, 6}};
    // With true, text inserted right at the start joins the range, so the start stays at 4 and
    // only the end moves, from 6 to 8.
    ShiftDecorationRanges(startingThere, 4, 2, true);
    EXPECT_EQ(startingThere, (CharRanges{{4, 8}}));
}

TEST(DecorationRanges, ASplitRenumbersTheRangesAfterIt) {
    CharRanges head = {{2, 8}};
    CharRanges tail;
    // The character at the split index goes to the tail: 2 to 4 stay, and 5 to 8 become 0 to 3
    // once 5 is subtracted.
    SplitDecorationRanges(head, 5, tail);
    EXPECT_EQ(head, (CharRanges{{2, 4}}));
    EXPECT_EQ(tail, (CharRanges{{0, 3}}));

    // Ranges wholly after the split leave the piece and count from the tail's start.
    CharRanges several = {{0, 1}, {6, 7}, {9, 12}};
    CharRanges rest;
    SplitDecorationRanges(several, 5, rest);
    EXPECT_EQ(several, (CharRanges{{0, 1}}));
    EXPECT_EQ(rest, (CharRanges{{1, 2}, {4, 7}}));
}

}  // namespace
