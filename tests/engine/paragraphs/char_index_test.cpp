// The caret places of a paragraph: one per character edge, spaces from gaps between pieces and
// from indents, upright carets in slanted text.
#include <gtest/gtest.h>

#include <string>

#include "paragraphs/char_index.h"
#include "recognized_page.h"
#include "support/test_env.h"

using namespace paragraphs_test;

namespace {

// The paragraph's characters as the index reads them: a place with a piece before one of its
// characters stands for that character, any other place between two places for a space.
std::string IndexText(const CaretPositions& index) {
    std::string text;
    for (size_t i = 0; i + 1 < index.size(); ++i) {
        const CaretPosition& p = index[i];
        if (p.piece && p.charIndex < p.piece->CountChars())
            text += static_cast<char>(p.piece->GetUnicodeAt(p.charIndex));
        else
            text += ' ';
    }
    return text;
}

// Two Courier pieces on one baseline (10 points: a space is 6 units wide, "ab" 12) with a gap of
// the given number of space widths between them.
std::string GapPage(double spaces) {
    const std::string x = std::to_string(20 + 12 + 6 * spaces);
    return "BT /F3 10 Tf 20 150 Td (ab) Tj ET BT /F3 10 Tf " + x + " 150 Td (cd) Tj ET";
}

struct GapCase {
    double spaces;
    const char* text;
};

class GapsBetweenPieces : public testing::TestWithParam<GapCase> {};

TEST_P(GapsBetweenPieces, GiveTheSpacesOfTheTable) {
    Recognized page(GapPage(GetParam().spaces));
    ASSERT_EQ(page.recognizer->Blocks().size(), 1u);
    ASSERT_EQ(page.Block(0).lines.front()->CountPieces(), 2);
    EXPECT_EQ(IndexText(BuildCharIndex(page.Block(0))), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(SpaceWidths, GapsBetweenPieces,
                         testing::Values(GapCase{0.4, "abcd"}, GapCase{0.6, "ab cd"}, GapCase{1.2, "ab cd"},
                                         GapCase{5, "ab     cd"}, GapCase{1000, "ab cd"}));

TEST(CharIndex, TextMovedFarAlongItsLineCostsPlacesByItsCharacters) {
    const std::string first = "BT /F3 10 Tf 20 170 Td (line one) Tj ET ";
    const std::string third = " BT /F3 10 Tf 20 130 Td (line three) Tj ET";
    const char* middles[] = {
        "BT /F3 10 Tf 20 150 Td [(ab) 2000000000 (cd)] TJ ET",   // moved back: a far indent for the other lines
        "BT /F3 10 Tf 20 150 Td [(ab) -2000000000 (cd)] TJ ET",  // moved on
        "BT /F3 10 Tf 20 150 Td (ab) Tj ET BT /F3 10 Tf 20000000 150 Td (cd) Tj ET",  // a far second piece
    };
    for (const char* middle : middles) {
        SCOPED_TRACE(middle);
        Recognized page(first + middle + third);
        size_t places = 0;
        for (size_t i = 0; i < page.recognizer->Blocks().size(); ++i)
            places += BuildCharIndex(page.Block(i)).size();
        EXPECT_LT(places, 250u);
    }
}

TEST(CharIndex, HasOnePlacePerCharacterEdgeAndStretchesCaretsToTheLine) {
    Recognized page("BT /F3 10 Tf 20 150 Td (word) Tj ET");
    ParaBlock& block = page.Block(0);
    const CaretPositions index = BuildCharIndex(block);
    ASSERT_EQ(index.size(), 5u);
    const ParaQuad& line = block.lines.front()->box;
    for (size_t i = 0; i < index.size(); ++i) {
        EXPECT_EQ(index[i].charIndex, static_cast<int>(i));
        EXPECT_NEAR(index[i].top.x, 20 + 6 * i, 0.01);
        EXPECT_EQ(index[i].top.y, line.Top());
        EXPECT_EQ(index[i].bottom.y, line.Bottom());
    }
}

TEST(CharIndex, AnIndentedFirstLineGetsPlacesForTheIndent) {
    // The second line starts at the block's left edge; the first one two spaces right of it.
    Recognized page("BT /F3 10 Tf 32 150 Td (indented text) Tj ET BT /F3 10 Tf 20 138 Td (second line) Tj ET");
    ASSERT_EQ(page.recognizer->Blocks().size(), 1u);
    const CaretPositions index = BuildCharIndex(page.Block(0));
    EXPECT_EQ(IndexText(index).substr(0, 4), "  in");
}

TEST(CharIndex, CaretsInSlantedTextAreUpright) {
    Recognized page("BT /F3 10 Tf 1 0 0.3333 1 20 150 Tm (ab) Tj ET");
    const CaretPositions index = BuildCharIndex(page.Block(0));
    ASSERT_EQ(index.size(), 3u);
    for (const CaretPosition& p : index)
        EXPECT_EQ(p.top.x, p.bottom.x);
    // Before a character the caret takes the smaller x of the slanted edge, after the last one
    // the larger.
    EXPECT_NEAR(index[0].top.x, 20 + 0.3333 * CaretBottom(*index[0].piece->TextObject()), 0.01);
    EXPECT_NEAR(index[2].top.x, 32 + 0.3333 * CaretTop(*index[2].piece->TextObject()), 0.01);
}

TEST(CharIndex, AnEmptyParagraphHasOnePlaceAtItsLeftEdge) {
    ParaBlock block(0);
    auto line = std::make_unique<ParaLine>();
    line->box = ParaQuad::FromEdges(10, 20, 110, 32);
    block.AddLine(std::move(line));
    block.box = ParaQuad::FromEdges(10, 20, 110, 32);
    const CaretPositions index = BuildCharIndex(block);
    ASSERT_EQ(index.size(), 1u);
    EXPECT_EQ(index[0].piece, nullptr);
    EXPECT_EQ(index[0].bottom.x, 10);
    EXPECT_EQ(index[0].top.y, 32);
}

}  // namespace
