// Paragraph recognition on hand-made pages: which text objects become pieces, how pieces
// join lines and lines join blocks, and the marks recognition leaves.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "hand_made_pdf.h"
#include "recognized_page.h"
#include "support/test_env.h"

using namespace paragraphs_test;

namespace {

// One page and the structure expected from it. In the expected text each piece stands in brackets,
// " / " separates lines, " || " separates blocks, and "~" marks a skewed line.
struct PageCase {
    // Also becomes the suffix of the test name, so it must be unique and made of characters
    // GoogleTest accepts there, such as letters and digits.
    const char* name;
    const char* content;
    const char* blocks;
};

// GoogleTest finds this overload through the namespace of PageCase and prints the case name in
// place of the raw bytes of the struct.
void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

class HandMadePages : public testing::TestWithParam<PageCase> {};

TEST_P(HandMadePages, GiveThePiecesLinesAndBlocks) {
    const PageCase& c = GetParam();
    Recognized page(c.content);
    // Fatal on purpose, since the lines below dereference the recognizer.
    ASSERT_TRUE(page.recognizer);
    EXPECT_EQ(Describe(*page.recognizer), c.blocks);
    for (const auto& block : page.recognizer->Blocks()) {
        // Blocks whose first line is skewed are left out of the box check; their structure is
        // still compared above.
        if (!block->lines.front()->skewed) {
            EXPECT_TRUE(BoxEnclosesCharacters(*block)) << Describe(*page.recognizer);
        }
    }
}

// Several cases come in pairs that differ in one condition, so a change to a rule should be
// checked against both sides. A 7-point "2" set 3 units below the baseline of 12-point text (97
// against 100) joins the line, while 6 units below (94) it starts a new block. A wide gap splits a
// line when the fonts differ and not when they match. Text drawn between two runs breaks their
// line, but a lone space does not. Baselines 14 units apart stay in one block, and 50 apart they
// do not.
INSTANTIATE_TEST_SUITE_P(
    Pages, HandMadePages,
    testing::Values(
        PageCase{"OneBaselineIsOneLine", "BT /F1 12 Tf 20 150 Td (Hello) Tj ET BT /F1 12 Tf 60 150 Td (World) Tj ET",
                 "[Hello][World]"},
        PageCase{"LaterTextDrawnLeftGoesFirst",
                 "BT /F1 12 Tf 80 150 Td (World) Tj ET BT /F1 12 Tf 20 150 Td (Hello) Tj ET", "[Hello][World]"},
        PageCase{"TextBetweenInTheContentBreaksTheLine",
                 "BT /F1 12 Tf 20 150 Td (Hello) Tj ET BT /F1 12 Tf 20 100 Td (Other) Tj ET "
                 "BT /F1 12 Tf 60 150 Td (World) Tj ET",
                 "[Hello] || [Other] || [World]"},
        PageCase{"LoneSpaceBetweenKeepsTheLine",
                 "BT /F1 12 Tf 20 150 Td (Hello) Tj ET BT /F1 12 Tf 60 100 Td ( ) Tj ET "
                 "BT /F1 12 Tf 60 150 Td (World) Tj ET",
                 "[Hello][World]"},
        PageCase{"InvisibleTextMakesNoPiece",
                 "BT /F1 12 Tf 3 Tr 20 150 Td (Hidden) Tj ET BT /F1 12 Tf 0 Tr 20 120 Td (Shown) Tj ET", "[Shown]"},
        PageCase{"TransparentFillMakesNoPiece",
                 "q /G0 gs BT /F1 12 Tf 20 150 Td (Hidden) Tj ET Q BT /F1 12 Tf 20 120 Td (Shown) Tj ET", "[Shown]"},
        PageCase{"RotatedTextIsNotSkewed", "BT /F1 12 Tf 0.866 0.5 -0.5 0.866 40 40 Tm (Rotated) Tj ET", "[Rotated]"},
        PageCase{"TiltedBaselineIsSkewed",
                 "BT /F1 12 Tf 1 0.3 0 1 20 100 Tm (Tilted) Tj ET BT /F1 12 Tf 20 80 Td (Flat) Tj ET",
                 "~[Tilted] || [Flat]"},
        PageCase{"SlantedTextIsNotSkewed", "BT /F1 12 Tf 1 0 0.3333 1 20 100 Tm (Slanted) Tj ET", "[Slanted]"},
        PageCase{"VerticalChineseIsOnePiece", "BT /V1 12 Tf 100 180 Td <4E2D65875B57> Tj ET", "[中文字]"},
        PageCase{"ChineseRunsJoinALine", "BT /C1 12 Tf 20 150 Td <4E2D6587> Tj ET BT /C1 12 Tf 44 150 Td <5B57> Tj ET",
                 "[中文][字]"},
        PageCase{"MixedFontsSideBySide", "BT /F1 12 Tf 20 150 Td (Plain ) Tj /F2 12 Tf (Bold) Tj ET", "[Plain ][Bold]"},
        PageCase{"MixedFontsFarApartSplit", "BT /F1 12 Tf 20 150 Td (Left) Tj ET BT /F2 12 Tf 150 150 Td (Right) Tj ET",
                 "[Left] || [Right]"},
        PageCase{"SameFontFarApartJoins", "BT /F1 12 Tf 20 150 Td (Left) Tj ET BT /F1 12 Tf 150 150 Td (Right) Tj ET",
                 "[Left][Right]"},
        PageCase{"SuperscriptInsideTheExtentJoins",
                 "BT /F1 24 Tf 20 100 Td (Hg) Tj ET BT /F1 10 Tf 52 106 Td (2) Tj ET", "[Hg][2]"},
        PageCase{"SubscriptOnTheBaselineJoins", "BT /F1 12 Tf 20 100 Td (H) Tj ET BT /F1 7 Tf 29 97 Td (2) Tj ET",
                 "[H][2]"},
        PageCase{"LoweredOutsideTheExtentIsANewLine", "BT /F1 12 Tf 20 100 Td (x) Tj ET BT /F1 7 Tf 28 94 Td (2) Tj ET",
                 "[x] || [2]"},
        PageCase{"LinesOfAParagraph",
                 "BT /F1 12 Tf 20 150 Td (aaaa bbbb) Tj ET BT /F1 12 Tf 20 136 Td (aaaa bbbb) Tj ET "
                 "BT /F1 12 Tf 20 122 Td (aa) Tj ET",
                 "[aaaa bbbb] / [aaaa bbbb] / [aa]"},
        PageCase{"ABulletOpensABlock",
                 "BT /F1 12 Tf 20 150 Td (First line) Tj ET BT /F1 12 Tf 20 136 Td (\225 item) Tj ET",
                 "[First line] || [\u2022 item]"},
        PageCase{"ALoneFullStopTakesNoLine", "BT /F1 12 Tf 20 150 Td (.) Tj ET BT /F1 12 Tf 20 136 Td (next) Tj ET",
                 "[.] || [next]"},
        PageCase{"AWideGapClosesTheBlock", "BT /F1 12 Tf 20 150 Td (above) Tj ET BT /F1 12 Tf 20 100 Td (below) Tj ET",
                 "[above] || [below]"},
        PageCase{"TwoColumns",
                 "BT /F1 12 Tf 20 150 Td (aaa) Tj ET BT /F1 12 Tf 20 136 Td (bbb) Tj ET "
                 "BT /F1 12 Tf 120 150 Td (ccc) Tj ET BT /F1 12 Tf 120 136 Td (ddd) Tj ET",
                 "[aaa] / [bbb] || [ccc] / [ddd]"},
        PageCase{"ARuleBetweenSplitsTheLine",
                 "BT /F1 12 Tf 20 150 Td (Left) Tj ET 60 140 1 40 re f BT /F1 12 Tf 70 150 Td (Right) Tj ET",
                 "[Left] || [Right]"}),
    [](const testing::TestParamInfo<PageCase>& info) { return info.param.name; });

TEST(Recognition, JustifiedLinesMakeAJustifiedBlockThatAShortLineCloses) {
    // The first two lines hold the same text at the same x, so both their edges agree. The third
    // starts at that left edge but ends early, which closes the block and gives its last line a
    // hard break.
    Recognized page(
        "BT /F1 12 Tf 20 150 Td (aaaa bbbb) Tj ET BT /F1 12 Tf 20 136 Td (aaaa bbbb) Tj ET "
        "BT /F1 12 Tf 20 122 Td (aa) Tj ET");
    ASSERT_EQ(page.recognizer->Blocks().size(), 1u);
    const ParaBlock& block = page.Block(0);
    EXPECT_EQ(block.alignment, kAlignJustify);
    EXPECT_EQ(block.closed, 1);
    EXPECT_EQ(block.LastLine()->hardBreak, 1);
    EXPECT_EQ(block.key, 0);
}

TEST(Recognition, SentencesEndLinesButAbbreviationsDoNot) {
    // The baselines are 50 units apart, so each sentence lands in its own block and can be
    // examined separately.
    Recognized page("BT /F1 12 Tf 20 150 Td (Use tools, e.g.) Tj ET BT /F1 12 Tf 20 100 Td (It ends here.) Tj ET");
    ASSERT_EQ(page.recognizer->Blocks().size(), 2u);
    // The line does end in a full stop, but that stop belongs to "e.g." and must not count as the
    // end of a sentence.
    EXPECT_FALSE(page.Block(0).lines.front()->EndsSentence());
    EXPECT_TRUE(page.Block(1).lines.front()->EndsSentence());
    EXPECT_EQ(page.Block(1).lines.front()->hardBreak, 1);
}

TEST(Recognition, AWideTextAdjustmentAfterANumberMakesAListItem) {
    // At 12 points, -1200 opens a gap of 14.4 units after the marker and -500 one of 6. Both
    // strings belong to a single text object, so the gap inside it is all that tells the list item
    // from plain text.
    Recognized wide("BT /F1 12 Tf 20 150 Td [(1.) -1200 (Item)] TJ ET");
    Recognized narrow("BT /F1 12 Tf 20 150 Td [(1.) -500 (Item)] TJ ET");
    const ParaLine& item = *wide.Block(0).lines.front();
    EXPECT_TRUE(item.IsListItem());
    EXPECT_FALSE(narrow.Block(0).lines.front()->IsListItem());
    // The body begins where the item text does, right of the marker.
    EXPECT_GT(item.GetBodyBox().Left(), item.box.Left() + 12);
}

// The size follows the matrix column that carries glyph height. Rotated: (-0.5, 0.866) has length
// 1, giving 12. Tilted: (0, 1) also gives 12, whereas the baseline vector (1, 0.3) would give
// about 12.53 and fail the tolerance. Scaled: 6 times 2 gives 12.
TEST(Recognition, EffectiveSizeIsTheGlyphHeightOfRotatedAndTiltedText) {
    Recognized rotated("BT /F1 12 Tf 0.866 0.5 -0.5 0.866 40 40 Tm (Rotated) Tj ET");
    Recognized tilted("BT /F1 12 Tf 1 0.3 0 1 20 100 Tm (Tilted) Tj ET");
    Recognized scaled("BT /F1 6 Tf 2 0 0 2 20 100 Tm (Scaled) Tj ET");
    EXPECT_NEAR(rotated.Block(0).lines.front()->FirstPiece()->GetFontSize(), 12, 0.01);
    EXPECT_NEAR(tilted.Block(0).lines.front()->FirstPiece()->GetFontSize(), 12, 0.01);
    EXPECT_NEAR(scaled.Block(0).lines.front()->FirstPiece()->GetFontSize(), 12, 0.01);
}

TEST(Recognition, ATextFormMergesItsStackedLeftAlignedBlocks) {
    Recognized page("BT /F1 12 Tf 20 150 Td (First) Tj ET BT /F1 12 Tf 20 100 Td (Second) Tj ET");
    // A second recognizer runs over the same page model, and its options are set before Recognize
    // is called.
    ParaRecognizer form(&page.page.Model(), true);
    form.capitalRule = false;
    form.trimBlanks = false;
    form.Recognize();
    // Recognition alone still yields two blocks because of the 50-unit gap, which shows that the
    // joining below is the work of MergeBlocks.
    ASSERT_EQ(form.Blocks().size(), 2u);
    form.MergeBlocks();
    // The former blocks become lines of one block, top to bottom, so the separator turns from " ||
    // " into " / ".
    EXPECT_EQ(Describe(form), "[First] / [Second]");
}

}  // namespace
