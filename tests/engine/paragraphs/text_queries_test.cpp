// Sentences and hard paragraphs read through the character index.
#include <gtest/gtest.h>

#include "paragraphs/char_index_queries.h"
#include "recognized_page.h"
#include "support/test_env.h"

using namespace paragraphs_test;

namespace {

// Each test builds a small page from content operators, takes the first recognized block and
// queries it, either through the character index made from its lines or directly. Ranges are
// inclusive at both ends, so neighbouring ranges meet at end + 1.
TEST(TextQueries, AFullStopIsASentenceOfItsOwnAndADecimalPointEndsNone) {
    Recognized page("BT /F3 10 Tf 20 150 Td (Pi is 3.14 here. Next one) Tj ET");
    const CaretPositions index = BuildCharIndex(page.Block(0));
    ASSERT_EQ(CountChars(index), 25);
    const int stop = 15;
    ASSERT_EQ(CharAt(index, stop), u'.');
    const CharRangeOfText alone = GetSentenceRange(index, stop);
    EXPECT_EQ(alone.start, stop);
    EXPECT_EQ(alone.end, stop);
    // The search from position 2 passes the point at 7, inside 3.14, and stops at 15. The next
    // sentence starts at 16, on the space.
    const CharRangeOfText first = GetSentenceRange(index, 2);
    EXPECT_EQ(first.start, 0);
    EXPECT_EQ(first.end, stop);
    const CharRangeOfText second = GetSentenceRange(index, 20);
    EXPECT_EQ(second.start, stop + 1);
    EXPECT_EQ(second.end, 24);
}

TEST(TextQueries, HardParagraphsEndAtLinesThatBreakHard) {
    Recognized page(
        "BT /F3 10 Tf 20 150 Td (First para ends.) Tj ET BT /F3 10 Tf 20 138 Td (second runs on) Tj ET "
        "BT /F3 10 Tf 20 126 Td (and on) Tj ET");
    ParaBlock& block = page.Block(0);
    ASSERT_EQ(block.lines.size(), 3u);
    ASSERT_EQ(block.lines.front()->hardBreak, 1);
    EXPECT_EQ(CountHardParagraphs(block), 2);
    const CaretPositions index = BuildCharIndex(block);
    const CharRangeOfText first = GetHardParagraphRange(index, 3);
    EXPECT_EQ(first.start, 0);
    EXPECT_TRUE(IsLineEndPosition(index, first.end));
    const CharRangeOfText second = GetHardParagraphRange(index, first.end + 3);
    EXPECT_EQ(second.start, first.end + 1);
    EXPECT_EQ(second.end, CountChars(index) - 1);

    // With no hard break left the count is 0, not 1, although the block still has its three lines.
    block.lines.front()->hardBreak = 0;
    EXPECT_EQ(CountHardParagraphs(block), 0);
}

TEST(TextQueries, TheLargestLineKeyIsComparedUnsigned) {
    ParaBlock block(0);
    EXPECT_EQ(GetMaxLineKey(block), 0u);
    for (const int key : {3, -1, 7}) {
        auto line = std::make_unique<ParaLine>();
        line->orderKey = key;
        block.AppendLine(std::move(line));
    }
    // As unsigned, -1 becomes 0xFFFFFFFF and beats 7; a signed comparison would give 7.
    EXPECT_EQ(GetMaxLineKey(block), 0xFFFFFFFFu);
}

}  // namespace
