// Reflow of a paragraph: lines broken to the block's width, the text that no longer fits flowed
// into new or following lines, and the advance between lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recognized_page.h"
#include "implementation/paragraph/para_impl.h"
#include "support/test_env.h"

using namespace paragraphs_test;

namespace {

// The first piece stands for the whole line, so the line needs at least one piece. A raised or
// lowered first piece would give its own baseline instead.
float Baseline(const ParaLine& line) { return line.FirstPiece()->TextObject()->Origin().y; }

// Narrows the block to [left, right].
void SetBlockWidth(ParaBlock& block, float left, float right) {
    // Only the box changes. The text stays where it is, so after narrowing a line can reach past
    // the right edge until it is wrapped.
    block.box = ParaQuad::FromEdges(left, block.box.Bottom(), right, block.box.Top());
}

TEST(Reflow, ALineThatFitsHasNoWrapPoint) {
    Recognized page("BT /F1 12 Tf 20 150 Td (one two) Tj ET");
    ParaBlock& block = page.Block(0);
    const float right = block.lines.front()->Layout(true).Right();
    // The box ends 0.05 units short of the text, so the line overruns it slightly. An overrun this
    // small must count as fitting, or rounding alone would break lines.
    SetBlockWidth(block, block.box.Left(), right - 0.05f);
    ParagraphImpl paragraph(block);
    EXPECT_TRUE(paragraph.CollectWrapPoints(*block.lines.front()).empty());
}

// With 12 unit Helvetica widths, "one two " ends at about 65 and "three" would reach 92.7, past
// the edge at 80. "three four" ends at about 71 and "five" would reach 93, which gives the three
// lines expected here.
TEST(Reflow, ALineEndingInAHardBreakIsBrokenIntoNewLinesOneAdvanceApart) {
    Recognized page("BT /F1 12 Tf 20 150 Td (one two three four five six) Tj ET");
    ParaBlock& block = page.Block(0);
    // The hard break ends the paragraph at this line, so overflowing text has to go into new lines
    // instead of a following one.
    block.lines.front()->hardBreak = 1;
    SetBlockWidth(block, 20, 80);
    ParagraphImpl paragraph(block);
    ASSERT_TRUE(paragraph.WrapLine(*block.lines.front(), nullptr));
    EXPECT_EQ(LineTexts(block), (std::vector<std::u16string>{u"one two ", u"three four ", u"five six"}));
    // Collected after the wrap, because two of the three lines do not exist before it.
    std::vector<ParaLine*> lines;
    for (auto& line : block.lines) {
        EXPECT_LE(line->Layout(true).Right(), 80 + 0.1f) << std::string(line->Text().begin(), line->Text().end());
        EXPECT_GE(line->box.Left(), 20 - 0.1f);
        lines.push_back(line.get());
    }
    // The block had a single line, so there was no second baseline to take a distance from. 9.6 is
    // 0.8 times the font size of 12.
    EXPECT_NEAR(Baseline(*lines[0]) - Baseline(*lines[1]), 9.6f, 1e-3);
    EXPECT_NEAR(Baseline(*lines[1]) - Baseline(*lines[2]), 9.6f, 1e-3);
    // The break moves to the last of the new lines, where the paragraph now ends. Left on the
    // first line, it would cut the paragraph in two.
    EXPECT_TRUE(lines[2]->hardBreak);
    EXPECT_FALSE(lines[0]->hardBreak);
    // The page holds the same text, in reading order.
    EXPECT_EQ(ContentText(page.page.Model()), u"one two |three four |five six|");
}

// "three" goes in front of "four", which no longer fits and goes on in front of "five".
TEST(Reflow, TextOfAParagraphThatGoesOnFlowsIntoTheFollowingLines) {
    // "one two three" would end at about 92.7, past 70, so "three" goes down. "three four" would
    // end at about 71.4, so "four" goes down as well, and "four five" ends at about 63 and fits.
    // The text settles in the three lines there are.
    Recognized page(
        "BT /F1 12 Tf 20 150 Td (one two three) Tj ET BT /F1 12 Tf 20 136 Td (four) Tj ET "
        "BT /F1 12 Tf 20 122 Td (five) Tj ET");
    ParaBlock& block = page.Block(0);
    ASSERT_EQ(block.lines.size(), 3u);
    SetBlockWidth(block, 20, 70);
    ParagraphImpl paragraph(block);
    // Read before the wrap, since the second line gets other text but must stay at its height.
    const float secondBaseline = Baseline(**std::next(block.lines.begin()));
    ASSERT_TRUE(paragraph.WrapLine(*block.lines.front(), nullptr));
    EXPECT_EQ(LineTexts(block), (std::vector<std::u16string>{u"one two ", u"three ", u"four five"}));
    EXPECT_FLOAT_EQ(Baseline(**std::next(block.lines.begin())), secondBaseline);
    // "three" came from the middle of the first line and has to be moved back to the left edge,
    // not just down.
    EXPECT_NEAR((*std::next(block.lines.begin()))->box.Left(), block.lines.front()->box.Left(), 1);
    // "four" and "five" share a line but stay separate text objects. The space between them is
    // added to the end of "four".
    EXPECT_EQ(ContentText(page.page.Model()), u"one two |three |four |five|");
}

TEST(Reflow, RemovingLinesClosesTheGapAndTakesTheirTextOffThePage) {
    Recognized page(
        "BT /F1 12 Tf 20 150 Td (one) Tj ET BT /F1 12 Tf 20 136 Td (two) Tj ET "
        "BT /F1 12 Tf 20 122 Td (three) Tj ET BT /F1 12 Tf 20 108 Td (four) Tj ET");
    ParaBlock& block = page.Block(0);
    ASSERT_EQ(block.lines.size(), 4u);
    std::vector<ParaLine*> lines;
    for (auto& line : block.lines)
        lines.push_back(line.get());
    // Taken before the call, because lines[1] and lines[2] leave the block in it and their
    // pointers are not used again. lines[3] stays valid, as the block holds its lines through
    // pointers.
    const float secondTop = lines[1]->box.Top();
    ParagraphImpl paragraph(block);
    // Both ends belong to the range, so "two" and "three" go and "four" rises to where "two"
    // stood.
    paragraph.RemoveLines(*lines[1], *lines[2]);
    EXPECT_EQ(LineTexts(block), (std::vector<std::u16string>{u"one", u"four"}));
    EXPECT_FLOAT_EQ(lines[3]->box.Top(), secondTop);
    EXPECT_EQ(ContentText(page.page.Model()), u"one|four|");
    // The character positions must be available after the removal without the caller rebuilding
    // the index.
    EXPECT_FALSE(paragraph.Positions().empty());
}

struct AdvanceCase {
    std::string name;
    std::string content;
    float advance;
};

class TextBoxAdvance : public ::testing::TestWithParam<AdvanceCase> {};

TEST_P(TextBoxAdvance, FollowsTheFontSize) {
    Recognized page(GetParam().content);
    ParagraphImpl paragraph(page.Block(0));
    // Selects the text box rule, under which the expected advances follow from font and size, not
    // from neighbouring lines.
    paragraph.textBoxMode = 1;
    float descent = 0;
    EXPECT_FLOAT_EQ(paragraph.GetLineAdvance(*page.Block(0).lines.front(), descent, false), GetParam().advance);
}

// At size 12 the Latin advance is 0.8 × 12 = 9.6 and the Chinese one 1.05 × 12 = 12.6. Size 300
// would give 240 by the same factor, but the result expected is the 9.6 of a 12 unit font. The
// names become test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Boxes, TextBoxAdvance,
                         ::testing::Values(AdvanceCase{"Latin", "BT /F1 12 Tf 20 150 Td (text) Tj ET", 9.6f},
                                           AdvanceCase{"Cjk", "BT /C1 12 Tf 20 150 Td <4E2D6587> Tj ET", 12.6f},
                                           AdvanceCase{"ImplausibleSize", "BT /F1 300 Tf 20 150 Td (t) Tj ET", 9.6f}),
                         [](const auto& info) { return info.param.name; });

// The baselines 150, 136 and 124 lie 14 and 12 apart. The middle line has a neighbour on both
// sides and takes the smaller distance, 12; the first line has just the one below it and takes 14.
TEST(Reflow, OnAPageTheAdvanceIsTheNearerBaselineDistance) {
    Recognized page(
        "BT /F1 12 Tf 20 150 Td (one) Tj ET BT /F1 12 Tf 20 136 Td (two) Tj ET "
        "BT /F1 12 Tf 20 124 Td (three) Tj ET");
    ParaBlock& block = page.Block(0);
    ASSERT_EQ(block.lines.size(), 3u);
    ParagraphImpl paragraph(block);
    float descent = 0;
    EXPECT_FLOAT_EQ(paragraph.GetLineAdvance(**std::next(block.lines.begin()), descent, false), 12);
    EXPECT_FLOAT_EQ(paragraph.GetLineAdvance(*block.lines.front(), descent, false), 14);
    // The descent comes back through the reference as a positive distance.
    EXPECT_GT(descent, 0);
}

}  // namespace

namespace {

// "one two three" ends at about 92.7 and fits below 100. "four" would reach about 117, and the
// hard break taken over from "three" now ends the paragraph in front of it anyway.
TEST(PullUp, ANextLineThatFitsIsJoinedAndItsHardBreakPassesOn) {
    Recognized page(
        "BT /F1 12 Tf 20 150 Td (one two) Tj ET BT /F1 12 Tf 20 136 Td (three) Tj ET "
        "BT /F1 12 Tf 20 122 Td (four) Tj ET");
    ParaBlock& block = page.Block(0);
    ASSERT_EQ(block.lines.size(), 3u);
    SetBlockWidth(block, 20, 100);
    (*std::next(block.lines.begin()))->hardBreak = 1;
    // The second line disappears into the first, so its top is noted first; "four" has to rise to
    // exactly that height.
    const float secondTop = (*std::next(block.lines.begin()))->box.Top();
    ParagraphImpl paragraph(block);
    EXPECT_TRUE(paragraph.PullUpLines(*block.lines.front(), true, true));
    EXPECT_EQ(LineTexts(block), (std::vector<std::u16string>{u"one two three", u"four"}));
    EXPECT_TRUE(block.lines.front()->hardBreak);
    EXPECT_FLOAT_EQ(block.lines.back()->box.Top(), secondTop);
    // Joining lines does not merge text objects: "three" keeps its own, and the space between the
    // words goes to the end of "one two".
    EXPECT_EQ(ContentText(page.page.Model()), u"one two |three|four|");
    // With one line fewer, the block's box must shrink to the new last line.
    EXPECT_FLOAT_EQ(block.box.Bottom(), block.lines.back()->box.Bottom());
}

// "one two three" ends at about 92.7, and adding "four" would reach about 117, past 100. The break
// after "three" is thus the last that fits, and "four five" moves back to the left edge.
TEST(PullUp, WordsOfALongerNextLineComeUpToTheLastBreakThatFits) {
    Recognized page("BT /F1 12 Tf 20 150 Td (one two) Tj ET BT /F1 12 Tf 20 136 Td (three four five) Tj ET");
    ParaBlock& block = page.Block(0);
    ASSERT_EQ(block.lines.size(), 2u);
    SetBlockWidth(block, 20, 100);
    ParagraphImpl paragraph(block);
    EXPECT_TRUE(paragraph.PullUpLines(*block.lines.front(), true, true));
    EXPECT_EQ(LineTexts(block), (std::vector<std::u16string>{u"one two three ", u"four five"}));
    EXPECT_LE(block.lines.front()->Layout(true).Right(), 100);
    EXPECT_NEAR(block.lines.back()->box.Left(), block.lines.front()->box.Left(), 1);
}

// A selection that ends on the next line still ends after the same words once they came up:
// at the end of the line that took them, or after the last word taken when the rest stays.
TEST(PullUp, ASelectionEndingOnTheNextLineFollowsItsWordsUp) {
    struct Case {
        const char* name;
        const char* secondLine;
        std::u16string selected;
        // False when the line that took the word has a space after it, since the selection then
        // stops before that space.
        bool endsTheLine;
    };
    const Case cases[] = {
        {"the whole line comes up", "(three)", u"one two three", true},
        {"the first word comes up", "(three four five)", u"one two three", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recognized page(std::string("BT /F1 12 Tf 20 150 Td (one two) Tj ET BT /F1 12 Tf 20 136 Td ") + c.secondLine +
                        " Tj ET BT /F1 12 Tf 20 122 Td (six) Tj ET");
        ParaBlock& block = page.Block(0);
        ASSERT_EQ(block.lines.size(), 3u);
        SetBlockWidth(block, 20, 100);
        ParaLine& second = **std::next(block.lines.begin());
        second.hardBreak = 1;
        ParagraphImpl paragraph(block);
        paragraph.RebuildCharIndex();
        // From the first character to the end of "three".
        paragraph.startAnchorPiece = block.lines.front()->Piece(0);
        paragraph.startAnchorChar = 0;
        paragraph.endAnchorPiece = second.Piece(0);
        // "three" has five characters, so offset 5 lies behind its last one.
        paragraph.endAnchorChar = 5;
        ASSERT_TRUE(paragraph.PullUpLines(*block.lines.front(), true, true));
        // Turns the anchors back into the character indices that GetSelection reports, and so has
        // to come after the lines have changed.
        paragraph.RestoreSelection();
        int start = -1, end = -1;
        paragraph.GetSelection(&start, &end);
        EXPECT_EQ(start, 0);
        EXPECT_EQ(std::u16string(paragraph.GetText(start, end)), c.selected);
        EXPECT_EQ(end == paragraph.GetLineEndIndex(0), c.endsTheLine);
    }
}

TEST(PullUp, TheLastLineAndALineWithoutRoomTakeNothing) {
    Recognized page("BT /F1 12 Tf 20 150 Td (one two) Tj ET BT /F1 12 Tf 20 136 Td (three) Tj ET");
    ParaBlock& block = page.Block(0);
    ParagraphImpl paragraph(block);
    // There is no line below the last one to take text from.
    EXPECT_FALSE(paragraph.PullUpLines(*block.lines.back(), true, true));
    // Leaves one unit of room, far less than the 27 or so that "three" needs.
    SetBlockWidth(block, 20, block.lines.front()->Layout(true).Right() + 1);
    EXPECT_FALSE(paragraph.PullUpLines(*block.lines.front(), true, true));
    // A refused pull must leave the text as it was, without a joining space after "one two".
    EXPECT_EQ(LineTexts(block), (std::vector<std::u16string>{u"one two", u"three"}));
}

}  // namespace
