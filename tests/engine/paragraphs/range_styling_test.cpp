// Font, size and spacing over a range of a line: what changes, and how the rest of the line
// follows.
#include <gtest/gtest.h>

#include "core/objects/font.h"
#include "recognized_page.h"
#include "support/test_env.h"

using namespace paragraphs_test;

namespace {

TEST(RangeStyling, ALargerMiddlePiecePushesTheThirdByItsGrowth) {
    Recognized page(
        "BT /F1 12 Tf 20 150 Td (aaa) Tj ET BT /F1 12 Tf 45 150 Td (bbb) Tj ET "
        "BT /F1 12 Tf 70 150 Td (ccc) Tj ET");
    ParaLine& line = OnlyLine(page);
    ASSERT_EQ(line.CountPieces(), 3);
    ParaTextPiece* middle = line.Piece(1);
    // Both measurements must be taken before the call, because resizing changes the middle width
    // and the position of the third piece.
    const float widthBefore = middle->Box().Width();
    const float thirdBefore = line.Piece(2)->Box().Left();
    // The range starts and ends in the same piece, and the character count as end covers all of
    // it. Only a size is given here, with a null font; the next test does the reverse, a font with
    // size 0.
    line.SetFontRange(middle, middle, middle->CountChars(), nullptr, 18);
    EXPECT_NEAR(middle->GetFontSize(), 18, 1e-4);
    // The middle width is read again after the change, so the expected shift is new width minus
    // old width, whatever the font's glyph widths are.
    EXPECT_NEAR(line.Piece(2)->Box().Left(), thirdBefore + middle->Box().Width() - widthBefore, 1e-3);
}

TEST(RangeStyling, AFontThatCannotShowAPieceLeavesThatPieceAlone) {
    Recognized page(
        "BT /F1 12 Tf 20 150 Td (ab) Tj ET BT /C1 12 Tf 36 150 Td <4E2D> Tj ET "
        "BT /F1 12 Tf 50 150 Td (cd) Tj ET");
    ParaLine& line = OnlyLine(page);
    ASSERT_EQ(line.CountPieces(), 3);
    Recognized courier("BT /F3 12 Tf 20 150 Td (x) Tj ET");
    std::shared_ptr<PdfFont> font = courier.Block(0).lines.front()->FirstPiece()->TextObject()->TextState()->font;
    // Courier of this document (the pieces' own document) has a code for Latin letters only.
    const std::shared_ptr<PdfFont> own = page.page.Model().Fonts()->GetFont(font->Dict());
    // Fonts are compared by pointer, so the original one has to be remembered before any styling
    // call.
    const PdfFont* chinese = line.Piece(1)->TextObject()->Font();

    // The first piece cannot take a font that lacks its text: nothing changes.
    line.SetFontRange(line.Piece(1), line.Piece(2), 2, own, 0);
    EXPECT_EQ(line.Piece(1)->TextObject()->Font(), chinese);
    // The text "cd" could be shown in Courier, yet it keeps its font: the first piece of the range
    // decides for the whole call.
    EXPECT_NE(line.Piece(2)->TextObject()->Font(), own.get());

    // Starting at "ab", which Courier can show, the same range end now takes effect and only the
    // Chinese piece in the middle is passed over.
    line.SetFontRange(line.Piece(0), line.Piece(2), 2, own, 0);
    EXPECT_EQ(line.Piece(0)->TextObject()->Font(), own.get());
    EXPECT_EQ(line.Piece(1)->TextObject()->Font(), chinese);
    EXPECT_EQ(line.Piece(2)->TextObject()->Font(), own.get());
    EXPECT_EQ(line.Text(), u"ab\u4E2Dcd");
}

TEST(RangeStyling, CharacterSpacingReplacesTheTextAdjustments) {
    // TJ numbers are thousandths of the font size and are subtracted, so at 12 points -300 opens a
    // gap of 3.6 and 200 closes one by 2.4.
    Recognized page("BT /F1 12 Tf 20 150 Td [(a) -300 (b) 200 (c)] TJ ET");
    ParaLine& line = OnlyLine(page);
    ParaTextPiece* piece = line.FirstPiece();
    line.SetPieceCharSpacing(piece, 0, piece->CountChars(), 2);
    for (const TextObjectChar& c : piece->TextObject()->Chars())
        EXPECT_EQ(c.adjustAfter, 0);
    EXPECT_FLOAT_EQ(piece->TextObject()->TextState()->charSpace, 2);
    // The range covers the whole piece, so nothing is split off.
    EXPECT_EQ(line.CountPieces(), 1);
}

TEST(RangeStyling, CharacterSpacingOfAPartSplitsThePiece) {
    Recognized page("BT /F1 12 Tf 20 150 Td (abcdef) Tj ET");
    ParaLine& line = OnlyLine(page);
    // The end offset is exclusive: 2 to 4 takes "cd" and leaves "ab" and "ef" as pieces of their
    // own.
    line.SetPieceCharSpacing(line.FirstPiece(), 2, 4, 3);
    ASSERT_EQ(line.CountPieces(), 3);
    EXPECT_EQ(Utf8(*line.Piece(1)), "cd");
    EXPECT_FLOAT_EQ(line.Piece(1)->TextObject()->TextState()->charSpace, 3);
    // The split-off tail must not share the changed text state, or "ef" would be spaced by 3 as
    // well.
    EXPECT_FLOAT_EQ(line.Piece(2)->TextObject()->TextState()->charSpace, 0);
}

TEST(RangeStyling, WordSpacingWidensThePieceAndMovesTheRest) {
    Recognized page("BT /F1 12 Tf 20 150 Td (a b c) Tj ET BT /F1 12 Tf 80 150 Td (end) Tj ET");
    ParaLine& line = OnlyLine(page);
    ASSERT_EQ(line.CountPieces(), 2);
    const float before = line.Piece(1)->Box().Left();
    line.SetWordSpacing(0, 1, 5);
    EXPECT_NEAR(line.Piece(1)->Box().Left(), before + 10, 1e-3);  // two spaces in the first piece
}

}  // namespace
