// The page number typed into the navigation bar: which edits are taken, which are dropped,
// where the caret goes, and that an emptied box starts a new number.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "view/navbar/PageNumberEdit.h"

namespace {

constexpr uint32_t kBack = 0x08;
constexpr uint32_t kDelete = 0x2E;
constexpr uint32_t kLeft = 0x25;
constexpr uint32_t kRight = 0x27;
constexpr uint32_t kEnd = 0x23;  // not an editing key

// Holds for d from 0 to 9 only, with no check: Digit(7) is 0x37, while 10 would give a code past
// the digits.
constexpr uint32_t Digit(int d) { return 0x30 + static_cast<uint32_t>(d); }

using Outcome = PageNumberEdit::Outcome;

// One row of the table. The page is a zero-based index but numberAfter is the text in the box, one
// higher: page 11 of 20 starts as "12". Caret and selection values are positions between digits,
// so 0 to 2 spans all of "12".
struct Case {
    const char* name;
    int page;  // index shown before
    int count;
    int caret;
    // A negative start means no selection, and selectionEnd is then not read.
    int selectionStart;
    int selectionEnd;
    std::vector<uint32_t> keys;
    // Compared after the last key only. In the row that types backspace and then 7, the kEmptied
    // in between goes unchecked.
    Outcome lastOutcome;
    const char* numberAfter;
    int caretAfter;
};

// A digit is judged by the number it would make: 1 after "5" gives 51, past 10 pages, so number
// and caret stay. 0 before "5" still reads as 5, so it is accepted and the caret moves behind the
// 5.
const Case kCases[] = {
    // A 10-page document showing page 5.
    {"digit after the number leaves no page", 4, 10, 1, -1, -1, {Digit(1)}, Outcome::kDropped, "5", 1},
    {"digit over the selected number", 4, 10, 1, 0, 1, {Digit(1)}, Outcome::kAccepted, "1", 1},
    {"digit before the number", 4, 10, 0, -1, -1, {Digit(1)}, Outcome::kDropped, "5", 0},
    {"the page count itself is a page", 0, 10, 1, -1, -1, {Digit(0)}, Outcome::kAccepted, "10", 2},
    {"one past the page count is not", 0, 11, 1, -1, -1, {Digit(2)}, Outcome::kDropped, "1", 1},
    {"two digits over a selection", 4, 12, 1, 0, 1, {Digit(1), Digit(1)}, Outcome::kAccepted, "11", 2},
    {"zero alone is no page", 4, 10, 1, 0, 1, {Digit(0)}, Outcome::kDropped, "5", 1},
    {"a leading zero vanishes", 4, 10, 0, -1, -1, {Digit(0)}, Outcome::kAccepted, "5", 1},
    {"backspace empties the box", 4, 10, 1, -1, -1, {kBack}, Outcome::kEmptied, "", 0},
    {"an emptied box takes a new number", 4, 10, 1, -1, -1, {kBack, Digit(7)}, Outcome::kAccepted, "7", 1},
    {"backspace at the start does nothing", 4, 10, 0, -1, -1, {kBack}, Outcome::kNone, "5", 0},
    {"backspace removes the digit before the caret", 11, 20, 1, -1, -1, {kBack}, Outcome::kAccepted, "2", 0},
    {"backspace removes a selection", 11, 20, 2, 0, 2, {kBack}, Outcome::kEmptied, "", 0},
    {"delete removes the digit after the caret", 11, 20, 0, -1, -1, {kDelete}, Outcome::kAccepted, "2", 0},
    {"delete at the end does nothing", 11, 20, 2, -1, -1, {kDelete}, Outcome::kNone, "12", 2},
    {"delete removes a selection", 14, 20, 2, 1, 2, {kDelete}, Outcome::kAccepted, "1", 1},
    {"left stops at the start", 11, 20, 1, -1, -1, {kLeft, kLeft}, Outcome::kMoved, "12", 0},
    {"right stops at the end", 11, 20, 1, -1, -1, {kRight, kRight}, Outcome::kMoved, "12", 2},
    {"other keys are not the box's", 4, 10, 1, -1, -1, {kEnd}, Outcome::kNone, "5", 1},
};

TEST(PageNumberEditTest, EditsOfThePageNumber) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        PageNumberEdit edit;
        edit.SetPage(c.page, c.count);
        edit.SetCaret(c.caret);
        // SetCaret fixes one end of the selection and DragTo the other. The second SetCaret has to
        // leave the selection standing, or 1 typed over a selected "5" would make 51 and be
        // dropped.
        if (c.selectionStart >= 0) {
            edit.SetCaret(c.selectionStart);
            edit.DragTo(c.selectionEnd);
            edit.SetCaret(c.caret);
        }
        Outcome outcome = Outcome::kNone;
        for (const uint32_t key : c.keys)
            outcome = edit.OnKey(key);
        EXPECT_EQ(outcome, c.lastOutcome);
        EXPECT_EQ(edit.Number().toStdString(), c.numberAfter);
        EXPECT_EQ(edit.Caret(), c.caretAfter);
        // Only accepted rows are parsed: an emptied box has no digits, and std::stoi throws on an
        // empty string.
        if (c.lastOutcome == Outcome::kAccepted) {
            EXPECT_EQ(edit.PageIndex() + 1, std::stoi(c.numberAfter));
        }
        if (c.lastOutcome == Outcome::kDropped) {
            EXPECT_EQ(edit.PageIndex(), c.page);
        }
    }
}

TEST(PageNumberEditTest, KeysDoNothingUntilTheCaretIsInTheBox) {
    PageNumberEdit edit;
    edit.SetPage(4, 10);
    // SetPage alone does not start an edit, so this digit is ignored; SetCaret below starts one.
    EXPECT_EQ(edit.OnKey(Digit(1)), Outcome::kNone);
    edit.SetCaret(0);
    edit.DragTo(1);
    edit.EndEditing();
    EXPECT_EQ(edit.OnKey(kBack), Outcome::kNone);
    EXPECT_EQ(edit.PageIndex(), 4);
    // Ending the edit keeps the selection for the next one.
    EXPECT_TRUE(edit.HasSelection());
}

TEST(PageNumberEditTest, APageFromOutsideShowsAgainAfterTheBoxWasEmptied) {
    PageNumberEdit edit;
    edit.SetPage(11, 20);
    // With the caret behind "12", the first backspace leaves "1" and the second empties the box.
    edit.SetCaret(2);
    edit.OnKey(kBack);
    edit.OnKey(kBack);
    ASSERT_TRUE(edit.IsEmpty());
    edit.SetPage(3, 20);
    EXPECT_EQ(edit.Number(), QStringLiteral("4"));
    // The caret stood at 0 to 2 during the edit, but "4" has one digit, so a position beyond 1
    // would lie outside the text.
    EXPECT_LE(edit.Caret(), edit.Length());
}

}  // namespace
