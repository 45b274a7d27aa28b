// Where lines break to fit a width, and lines spread to the width of their block.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "paragraphs/char_classes.h"
#include "recognized_page.h"
#include "support/test_env.h"

using namespace paragraphs_test;

namespace {

// An x in the middle of character i of the line's piece p.
float InsideChar(const ParaLine& line, int p, int i) {
    fz_point start, end;
    EXPECT_TRUE(line.Piece(p)->GetCharTopEdge(i, start, end));
    return (start.x + end.x) / 2;
}

struct WrapCase {
    std::string name;
    std::string content;
    std::vector<int> overflowingChars;  // characters of piece 0 that cross the width in turn
    int pieceIndex;
    int charIndex;  // where the next line must start for every one of them
};

class WrapPoint : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapPoint, BreaksAtTheExpectedCharacter) {
    Recognized page(GetParam().content);
    ParaLine& line = OnlyLine(page);
    for (int c : GetParam().overflowingChars) {
        BreakPosition at;
        ASSERT_TRUE(line.FindWrapPoint(InsideChar(line, 0, c), at)) << "character " << c;
        EXPECT_EQ(at.pieceIndex, GetParam().pieceIndex) << "character " << c;
        EXPECT_EQ(at.charIndex, GetParam().charIndex) << "character " << c;
        EXPECT_EQ(at.piece, line.Piece(at.pieceIndex));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, WrapPoint,
    ::testing::Values(
        // Every break inside the address, including one inside "http:" or after its dots,
        // moves the whole address to the next line.
        WrapCase{"WebAddressMovesWhole",
                 "BT /F1 12 Tf 20 150 Td (see http://example.com/path) Tj ET",
                 {5, 7, 9, 12, 18, 21, 25},
                 0,
                 4},
        WrapCase{"SecureAddressMovesWhole", "BT /F1 12 Tf 20 150 Td (at HTTPS://a.b.org/x) Tj ET", {4, 10, 13}, 0, 3},
        // Inside a word the break goes back after the last space.
        WrapCase{"WordGoesToTheNextLine", "BT /F1 12 Tf 20 150 Td (one two) Tj ET", {5, 6}, 0, 4},
        // After a comma, even when the comma is what crosses the width.
        WrapCase{"CommaStaysOnTheLine", "BT /F1 12 Tf 20 150 Td (one,two) Tj ET", {3, 5}, 0, 4},
        // A word without a break before it breaks at the first character past the width.
        WrapCase{"LongWordBreaksAtTheEdge", "BT /F1 12 Tf 20 150 Td (certifications) Tj ET", {9}, 0, 9},
        // Words spaced by text-positioning adjustments instead of space characters.
        WrapCase{"WordAfterAnAdjustmentGoesToTheNextLine",
                 "BT /F1 12 Tf 20 150 Td [(one) -400 (two) -400 (six)] TJ ET",
                 {6, 7},
                 0,
                 6},
        // An opening quote goes with the word after it.
        WrapCase{"OpeningQuoteGoesWithItsWord", "BT /F1 12 Tf 20 150 Td (say \223hi\224) Tj ET", {4, 5}, 0, 4}),
    [](const auto& info) { return info.param.name; });

TEST(BreakPositions, AWordSpaceMadeByAnAdjustmentBreaksBeforeTheNextWord) {
    Recognized page("BT /F1 12 Tf 20 150 Td [(one) -400 (two) -30 (six)] TJ ET");
    std::vector<BreakPosition> breaks;
    ASSERT_EQ(OnlyLine(page).GetBreakPositions(breaks), 1);  // a kern is no word space
    EXPECT_EQ(breaks[0].charIndex, 3);
}

TEST(WrapPoint, ALineEndingBeforeTheWidthOrInItsFirstCharacterHasNone) {
    Recognized page("BT /F1 12 Tf 20 150 Td (short) Tj ET");
    ParaLine& line = OnlyLine(page);
    BreakPosition at;
    EXPECT_FALSE(line.FindWrapPoint(line.box.Right() + 1, at));
    EXPECT_FALSE(line.FindWrapPoint(InsideChar(line, 0, 0), at));
}

TEST(WrapPoint, PunctuationEndingAPieceKeepsTheBreakBeforeTheNextPiece) {
    Recognized page("BT /F3 10 Tf 20 150 Td (word,) Tj ET BT /F3 10 Tf 60 150 Td (next) Tj ET");
    ParaLine& line = OnlyLine(page);
    ASSERT_EQ(line.CountPieces(), 2);
    BreakPosition at;
    ASSERT_TRUE(line.FindWrapPoint(InsideChar(line, 0, 4), at));
    EXPECT_EQ(at.pieceIndex, 1);
    EXPECT_EQ(at.charIndex, 0);
}

// 中文」abc: a CJK character may start a line, its closing bracket never does.
TEST(WrapPoint, CjkTextBreaksBeforeIdeographsAndNeverBeforeClosingPunctuation) {
    Recognized page("BT /C1 12 Tf 20 150 Td <4E2D6587300D006100620063> Tj ET");
    ParaLine& line = OnlyLine(page);
    ASSERT_EQ(line.Text(), u"中文」abc");
    const std::vector<std::pair<int, int>> cases = {{1, 1}, {2, 3}, {3, 3}, {4, 3}, {5, 3}};
    for (const auto& [c, expected] : cases) {
        BreakPosition at;
        ASSERT_TRUE(line.FindWrapPoint(InsideChar(line, 0, c), at)) << "character " << c;
        EXPECT_EQ(at.charIndex, expected) << "character " << c;
        EXPECT_FALSE(IsPunctuationChar(static_cast<char32_t>(at.piece->GetUnicodeAt(at.charIndex))));
    }
}

TEST(Justify, EveryGapBetweenPiecesTakesAnEqualShareAndTheLineEndsAtTheRightEdge) {
    Recognized page(
        "BT /F3 10 Tf 20 150 Td (ab) Tj ET BT /F3 10 Tf 37 150 Td (cd) Tj ET "
        "BT /F3 10 Tf 54 150 Td (ef) Tj ET");
    ParaLine& line = OnlyLine(page);
    ASSERT_EQ(line.CountPieces(), 3);
    line.Justify(20, 100);
    std::vector<float> origins;
    for (const auto& piece : line.pieces)
        origins.push_back(piece->TextObject()->Origin().x);
    EXPECT_FLOAT_EQ(origins[0], 20);
    EXPECT_NEAR(origins[2] - origins[1], origins[1] - origins[0], 1e-3);
    EXPECT_NEAR(line.box.Right(), 100, 1e-3);
}

TEST(Justify, WordSpacingSpreadsASingleTextObjectToWithinFourUnits) {
    Recognized page("BT /F1 12 Tf 20 150 Td (one two three) Tj ET");
    ParaLine& line = OnlyLine(page);
    line.Justify(20, 150);
    EXPECT_GT(line.FirstPiece()->TextObject()->TextState()->wordSpace, 0);
    EXPECT_LE(150 - line.box.Right(), 4);
    EXPECT_GE(150 - line.box.Right(), -4);
}

TEST(Justify, ALineWithoutABreakOrWiderThanTheBlockStaysAsItIs) {
    Recognized word("BT /F1 12 Tf 20 150 Td (word) Tj ET");
    Recognized wide("BT /F1 12 Tf 20 150 Td (one two three) Tj ET");
    for (Recognized* page : {&word, &wide}) {
        ParaLine& line = OnlyLine(*page);
        const float right = line.box.Right();
        line.Justify(20, page == &word ? 150 : 40);
        EXPECT_FLOAT_EQ(line.box.Right(), right);
    }
}

}  // namespace
