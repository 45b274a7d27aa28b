// The paragraph model: reading order of lines, copies, piece and line boxes, break positions,
// moving text between lines, and taking a paragraph off the page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/mupdf_guard.h"
#include "core/objects/font.h"
#include "core/objects/form_object.h"
#include "paragraphs/font_style.h"
#include "recognized_page.h"
#include "support/test_env.h"

using namespace paragraphs_test;

namespace {

// Checks the paragraph model below the editing interface: blocks own lines, lines own pieces, and
// pieces stand for text objects held by the page or by a form. Some tests build bare lines with
// this helper, whose box is 10 high and whose order key is its top; the others take lines from a
// recognised page. They call one operation and then compare text, boxes and text origins, since a
// change has to reach both the model and the objects drawn on the page. Values needed for
// comparison are read before the call, because lines and boxes change in place.
std::unique_ptr<ParaLine> EmptyLine(float top) {
    auto line = std::make_unique<ParaLine>();
    line->box = ParaQuad::FromEdges(10, top - 10, 100, top);
    line->orderKey = static_cast<int>(top);
    return line;
}

TEST(ParagraphModel, LinesGoInReadingOrderAndATieGoesFirst) {
    ParaBlock block(1);
    ParaLine* first = EmptyLine(700).get();
    auto a = EmptyLine(700);
    // The raw pointer is taken before the move, because AddLine takes over the line and leaves the
    // unique_ptr empty.
    first = a.get();
    block.AddLine(std::move(a));
    block.AddLine(EmptyLine(720));
    auto c = EmptyLine(700);
    ParaLine* third = c.get();
    block.AddLine(std::move(c));
    std::vector<ParaLine*> order;
    for (auto& line : block.lines)
        order.push_back(line.get());
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0]->box.Top(), 720);
    // The line added last comes before the earlier one with the same key 700, so the order is 720,
    // third, first.
    EXPECT_EQ(order[1], third);
    EXPECT_EQ(order[2], first);
    EXPECT_EQ(block.box.Top(), 720);
    // The block's box spans its lines: from 720 down to 690, the bottom of the lines whose top is
    // 700.
    EXPECT_EQ(block.box.Bottom(), 690);
}

TEST(ParagraphModel, ACloneIsInReadingOrderWithItsOwnTextObjects) {
    Recognized page("BT /F1 12 Tf 20 150 Td (first) Tj ET BT /F1 12 Tf 20 136 Td (second) Tj ET");
    ParaBlock& block = page.Block(0);
    ASSERT_EQ(block.lines.size(), 2u);
    // Out of order on purpose.
    block.lines.reverse();
    // After the reversal the upper line, "first", is the last in the list; the copy must put it in
    // front again.
    ParaLine& source = *block.lines.back();
    source.FirstPiece()->underlineRanges = {{1, 2}};
    source.FirstPiece()->script = kScriptSub;
    // A key other than zero, so that the copy's 0 shows the key is reset and not carried over.
    source.orderKey = 7;
    const std::unique_ptr<ParaBlock> copy = block.Clone();
    ASSERT_EQ(copy->lines.size(), 2u);
    EXPECT_EQ(copy->lines.front()->Text(), u"first");
    const ParaLine& copied = *copy->lines.front();
    EXPECT_EQ(copied.orderKey, 0);
    EXPECT_TRUE(copied.underlineObjects.empty());
    EXPECT_EQ(copied.FirstPiece()->underlineRanges, (CharRanges{{1, 2}}));
    EXPECT_EQ(copied.FirstPiece()->script, kScriptSub);
    EXPECT_TRUE(copied.FirstPiece()->OwnsTextObject());
    // Two pieces sharing one text object would let an edit of the copy change the page.
    EXPECT_NE(copied.FirstPiece()->TextObject(), source.FirstPiece()->TextObject());
    EXPECT_EQ(copy->key, block.key);
}

TEST(ParagraphModel, PieceBoxesTakeInTheirLeadingAndTrailingSpaces) {
    Recognized page("BT /F1 10 Tf 20 150 Td ( abc) Tj ET BT /F1 10 Tf 20 100 Td (abc ) Tj ET");
    // A space of 278 thousandths of the font size is 2.78 units at size 10.
    const float space = 2.78f;
    const ParaTextPiece& leading = *page.Block(0).lines.front()->FirstPiece();
    // The text object's rectangle leaves the space out, so the piece's box has to reach one space
    // further.
    EXPECT_NEAR(leading.Box().Left(), leading.TextObject()->GetRect().x0 - space, 1e-3);
    const ParaTextPiece& trailing = *page.Block(1).lines.front()->FirstPiece();
    EXPECT_NEAR(trailing.Box().Right(), trailing.TextObject()->GetRect().x1 + space, 1e-3);
    // A lone space is a blank piece to recognition; on its own its box is one space wide.
    Recognized blank("BT /F1 10 Tf 20 150 Td (a) Tj ET");
    ParaTextPiece single(&blank.page.Model(), blank.page.Model().begin());
    auto* text = (*blank.page.Model().begin())->AsText();
    // The letter is replaced after the piece was built, so the box asked for below has to come
    // from the text as it now is.
    text->SetChars({TextObjectChar{32, 0}});
    EXPECT_NEAR(single.GetBox(true).Width(), space, 1e-3);
}

TEST(ParagraphModel, ALineStartsWhereItsFirstGlyphsAdvanceDoes) {
    Recognized page("BT /F1 12 Tf 20 150 Td (Wave) Tj ET");
    const ParaLine& line = *page.Block(0).lines.front();
    // The edge is the x given to Td, where the advance of the W begins, and not where its ink
    // does.
    EXPECT_FLOAT_EQ(line.box.Left(), 20);
}

TEST(ParagraphModel, MovingLinesFromOneOnMovesTheRestAndTheBlocksBottom) {
    Recognized page(
        "BT /F1 12 Tf 20 150 Td (one) Tj ET BT /F1 12 Tf 20 136 Td (two) Tj ET BT /F1 12 Tf 20 122 Td (three) Tj ET");
    ParaBlock& block = page.Block(0);
    ASSERT_EQ(block.lines.size(), 3u);
    const float top = block.box.Top();
    const float bottom = block.box.Bottom();
    const float second = (*std::next(block.lines.begin()))->box.Bottom();
    // The second and third lines go down by 10 while the first stays, so the block's bottom moves
    // and its top does not.
    block.MoveLinesFrom(-10, std::next(block.lines.begin())->get());
    EXPECT_FLOAT_EQ((*std::next(block.lines.begin()))->box.Bottom(), second - 10);
    EXPECT_FLOAT_EQ(block.box.Bottom(), bottom - 10);
    EXPECT_FLOAT_EQ(block.box.Top(), top);
}

TEST(ParagraphModel, TransformingALineMapsItsTextAndItsBox) {
    Recognized page("BT /F1 12 Tf 20 150 Td (moved) Tj ET");
    ParaLine& line = *page.Block(0).lines.front();
    // A copy, since Transform changes the line's own box.
    const ParaQuad before = line.box;
    line.Transform(fz_translate(5, -40));
    EXPECT_FLOAT_EQ(line.FirstPiece()->TextObject()->Origin().x, 25);
    EXPECT_FLOAT_EQ(line.FirstPiece()->TextObject()->Origin().y, 110);
    EXPECT_NEAR(line.box.Left(), before.Left() + 5, 1e-3);
    EXPECT_NEAR(line.box.Top(), before.Top() - 40, 1e-3);
}

TEST(ParagraphModel, BreaksAreAtSpacesAndPunctuationButNotInsideNumbers) {
    Recognized page("BT /F1 12 Tf 20 150 Td (3.5 word, next a/b) Tj ET");
    std::vector<int> indexes;
    GetBreakIndexes(*page.Block(0).lines.front()->FirstPiece(), indexes);
    // The breaks are the spaces at 3, 9 and 14 and the comma at 8; the point in 3.5 (1) and the
    // slash in a/b (16) give none.
    EXPECT_EQ(indexes, (std::vector<int>{3, 8, 9, 14}));
}

TEST(ParagraphModel, AGapOfHalfASpaceBetweenPiecesIsABreak) {
    // "ab" takes 12 units and ends at x 32. A piece at 35 leaves a gap of 3, half of a 6 unit
    // space; a piece at 32 leaves none.
    Recognized apart("BT /F3 10 Tf 20 150 Td (ab) Tj ET BT /F3 10 Tf 35 150 Td (cd) Tj ET");
    Recognized touching("BT /F3 10 Tf 20 150 Td (ab) Tj ET BT /F3 10 Tf 32 150 Td (cd) Tj ET");
    std::vector<BreakPosition> breaks;
    ASSERT_EQ(apart.Block(0).lines.front()->GetBreakPositions(breaks), 1);
    EXPECT_EQ(breaks[0].pieceIndex, 1);
    EXPECT_EQ(breaks[0].charIndex, 0);
    breaks.clear();
    EXPECT_EQ(touching.Block(0).lines.front()->GetBreakPositions(breaks), 0);
}

TEST(ParagraphModel, PullingAWordUpAddsASpaceAndPlacesItAfterIt) {
    Recognized page("BT /F1 12 Tf 20 150 Td (Hello) Tj ET BT /F1 12 Tf 20 100 Td (world) Tj ET");
    ASSERT_EQ(page.recognizer->Blocks().size(), 2u);
    ParaLine& upper = *page.Block(0).lines.front();
    ParaLine& lower = *page.Block(1).lines.front();
    // The end and the space width are read first, because pulling the word up changes the upper
    // line.
    const float end = upper.GetEndPoint().x;
    const float space = upper.FirstPiece()->ScaledSpaceWidth();
    upper.PullPieces(lower, 0, true);
    EXPECT_EQ(upper.Text(), u"Hello world");
    EXPECT_TRUE(lower.pieces.empty());
    EXPECT_NEAR(upper.Piece(1)->TextObject()->Origin().x, end + space, 1e-3);
    // The word leaves its own baseline at 100 for that of the line that takes it.
    EXPECT_EQ(upper.Piece(1)->TextObject()->Origin().y, 150);
}

TEST(ParagraphModel, PrependingALineJoinsItInFront) {
    Recognized page("BT /F1 12 Tf 20 150 Td (first) Tj ET BT /F1 12 Tf 20 100 Td (second) Tj ET");
    ParaLine& upper = *page.Block(0).lines.front();
    ParaLine& lower = *page.Block(1).lines.front();
    float extent = 0, bottom = 0;
    lower.PrependLine(upper, true, extent, bottom);
    EXPECT_EQ(lower.Text(), u"first second");
    // The opposite of pulling up: "first" comes down to baseline 100 and takes the line's start at
    // x 20, and "second" makes room to its right.
    EXPECT_EQ(lower.FirstPiece()->TextObject()->Origin().x, 20);
    EXPECT_EQ(lower.FirstPiece()->TextObject()->Origin().y, 100);
    EXPECT_GT(lower.Piece(1)->Box().Left(), lower.Piece(0)->Box().Right());
    EXPECT_TRUE(upper.pieces.empty());
}

TEST(ParagraphModel, FirstTextOfAnEmptyLineFollowsTheLineAbove) {
    Recognized page("BT /F1 12 Tf 20 150 Td (above) Tj ET BT /F1 12 Tf 20 20 Td (elsewhere) Tj ET");
    ParaBlock& block = page.Block(0);
    auto empty = std::make_unique<ParaLine>();
    empty->box = ParaQuad::FromEdges(20, 130, 100, 142);
    ParaLine* line = empty.get();
    block.AppendLine(std::move(empty));
    ParaTextPiece* upper = block.lines.front()->FirstPiece();
    const std::shared_ptr<PdfFont>& font = upper->TextObject()->TextState()->font;
    ContentObjects& holder = page.page.Model();
    ParaTextPiece* added =
        block.StartTextInLine(*line, &holder, holder.end(), u"below", {font, false, false}, 12, 0xFF000000, 0);
    ASSERT_NE(added, nullptr);
    // The end of the holder is passed as the place, yet the new object goes right behind "above"
    // at 0 and before "elsewhere", so the page's content keeps reading order.
    EXPECT_EQ(holder.GetIndex(added->TextObject()), 1);
    EXPECT_EQ(added->TextObject()->Origin().x, 20);
    // With no text in the line to follow, the origin is the lower left corner of its box, 20 and
    // 130.
    EXPECT_EQ(added->TextObject()->Origin().y, 130);
}

TEST(ParagraphModel, RemovingAParagraphFromThePageRewritesTheFormThatHeldIt) {
    Recognized page("q 1 0 0 1 0 0 cm /X1 Do Q");
    ASSERT_EQ(page.recognizer->Blocks().size(), 1u);
    ParaBlock& block = page.Block(0);
    ASSERT_EQ(block.lines.front()->CountPieces(), 2);
    // Fetched before the removal, which empties the block's lines and with them the way to the
    // form.
    ContentObjects* form = block.lines.front()->FirstPiece()->Holder();
    ASSERT_TRUE(form->IsForm());
    block.RemoveFromPage();
    EXPECT_TRUE(block.lines.empty());
    EXPECT_EQ(form->CountObjects(), 0);
    fz_context* ctx = pdsdk::Ctx();
    std::string content;
    // The form's stream itself is read back, since an empty object list alone would not show that
    // the content was rewritten. The bytes belong to the buffer and are copied before it is
    // dropped.
    pdsdk::TryMu(ctx, [&] {
        fz_buffer* buffer = pdf_load_stream(ctx, form->HolderDict());
        unsigned char* data = nullptr;
        const size_t size = fz_buffer_storage(ctx, buffer, &data);
        content.assign(reinterpret_cast<const char*>(data), size);
        fz_drop_buffer(ctx, buffer);
    });
    EXPECT_EQ(content.find("Tj"), std::string::npos) << content;
    EXPECT_EQ(content.find("In form"), std::string::npos) << content;
}

}  // namespace
