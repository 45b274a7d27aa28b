// Undo of paragraph edits: lines put back as they were, and a deleted paragraph's text put back
// where it stood in the content.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recognized_page.h"
#include "implementation/paragraph/para_impl.h"
#include "implementation/paragraph/para_undo.h"
#include "support/test_env.h"

using namespace paragraphs_test;

namespace {

// Checks undo by comparing snapshots of the content, each text with its origin in content order,
// taken before an edit and after its undo. For a change inside a paragraph, the recorder captures
// lines before the edit and fills an undo item after it. For a whole paragraph, the item is built
// while the block is still on the page, and restoring it yields a new block.
struct Placed {
    std::u16string text;
    float x;
    float y;
    bool operator==(const Placed&) const = default;
};

// Every text object with its origin, in content order.
std::vector<Placed> Placement(const ContentObjects& holder) {
    std::vector<Placed> out;
    for (const auto& object : holder)
        if (const PageTextObject* t = object->AsText())
            out.push_back({t->GetUnicodeText(), t->Origin().x, t->Origin().y});
    return out;
}

ParaBlock& BlockWithText(Recognized& page, const std::u16string& start) {
    // The search has no bound of its own, so some block on the page must start with the given
    // text.
    for (size_t i = 0;; ++i)
        if (page.Block(i).Text().starts_with(start))
            return page.Block(i);
}

// Deleting "two" lets the lines below come up into the first one; undo gives back all three.
TEST(ParagraphUndo, UndoingADeletionThatJoinedLinesRestoresEveryLineInItsContentOrder) {
    Recognized page(
        "BT /F1 12 Tf 20 150 Td (one two) Tj ET BT /F1 12 Tf 20 136 Td (three) Tj ET "
        "BT /F1 12 Tf 20 122 Td (four) Tj ET BT /F1 12 Tf 20 40 Td (elsewhere) Tj ET");
    ParaBlock& block = BlockWithText(page, u"one");
    ASSERT_EQ(block.lines.size(), 3u);
    // Lines start at 20, so a right edge of 100 leaves a width of 80, in which the test expects
    // "one three four" to fit on one line.
    block.box = ParaQuad::FromEdges(20, block.box.Bottom(), 100, block.box.Top());
    const std::vector<Placed> before = Placement(page.page.Model());
    ParagraphImpl paragraph(block);

    ParaUndoRecorder recorder(paragraph, 4, 7, 0, 0);
    EXPECT_EQ(recorder.Capture(), 2);
    ParaLine& first = *block.lines.front();
    // Both ends are inclusive: 4 to 6 removes "two" and leaves "one " with its space. The line is
    // laid out again before the lines below are pulled up into it.
    first.FirstPiece()->DeleteChars(4, 6);
    first.Layout(true);
    ASSERT_TRUE(paragraph.PullUpLines(first, true, true));
    ASSERT_EQ(LineTexts(block), (std::vector<std::u16string>{u"one three four"}));
    ModifyParaUndoItem item;
    recorder.Fill(item);

    item.Undo(paragraph);
    EXPECT_EQ(LineTexts(block), (std::vector<std::u16string>{u"one two", u"three", u"four"}));
    EXPECT_EQ(Placement(page.page.Model()), before);
    EXPECT_FALSE(paragraph.Positions().empty());
}

TEST(ParagraphUndo, AnEditInsideOneLineRestoresThatLineAndLeavesTheOthers) {
    Recognized page("BT /F1 12 Tf 20 150 Td (one two) Tj ET BT /F1 12 Tf 20 136 Td (three) Tj ET");
    ParaBlock& block = page.Block(0);
    ASSERT_EQ(block.lines.size(), 2u);
    block.lines.front()->hardBreak = 1;
    const std::vector<Placed> before = Placement(page.page.Model());
    // Equal text and position would not show whether the second line was rebuilt, so its object is
    // remembered and compared by address after the undo.
    const PageTextObject* untouched = block.lines.back()->FirstPiece()->TextObject();
    ParagraphImpl paragraph(block);

    ParaUndoRecorder recorder(paragraph, 0, 1, 0, 0);
    EXPECT_EQ(recorder.Capture(), 0);
    // With inclusive ends, 0 to 0 deletes one character, the "o" of "one".
    block.lines.front()->FirstPiece()->DeleteChars(0, 0);
    block.lines.front()->Layout(true);
    ModifyParaUndoItem item;
    recorder.Fill(item);
    EXPECT_EQ(item.tailLine, 1);
    EXPECT_EQ(item.removeFirst, 0);
    EXPECT_EQ(item.removeLast, 0);

    item.Undo(paragraph);
    EXPECT_EQ(LineTexts(block), (std::vector<std::u16string>{u"one two", u"three"}));
    EXPECT_EQ(Placement(page.page.Model()), before);
    EXPECT_EQ(block.lines.back()->FirstPiece()->TextObject(), untouched);
}

// The paragraph's text stood between "above" and "below"; after its removal the object at its old
// position is "below", and the text goes back in front of it.
TEST(ParagraphUndo, ADeletedParagraphComesBackBeforeTheObjectNowAtItsPosition) {
    Recognized page(
        "BT /F1 12 Tf 20 180 Td (above) Tj ET BT /F1 12 Tf 20 110 Td (first) Tj ET "
        "BT /F1 12 Tf 20 96 Td (second) Tj ET BT /F1 12 Tf 20 20 Td (below) Tj ET");
    ContentObjects& holder = page.page.Model();
    const std::vector<Placed> before = Placement(holder);
    ParaBlock& block = BlockWithText(page, u"first");
    const int objectIndex = holder.GetIndex(block.lines.front()->FirstPiece()->TextObject());
    // The content order is "above" 0, "first" 1, "second" 2, "below" 3. Once the two middle
    // objects are gone, "below" moves to index 1, the position stored in the item.
    ASSERT_EQ(objectIndex, 1);
    DeleteParaUndoItem item(block, objectIndex, 1);
    block.RemoveFromPage();
    ASSERT_EQ(ContentText(holder), u"above|below|");

    std::unique_ptr<ParaBlock> restored = item.Restore(holder);
    ASSERT_TRUE(restored);
    EXPECT_EQ(Placement(holder), before);
    EXPECT_EQ(restored->lines.front()->FirstPiece()->TextObject(), holder.GetObjectByIndex(1));
    EXPECT_EQ(LineTexts(*restored), (std::vector<std::u16string>{u"first", u"second"}));
}

TEST(ParagraphUndo, ADeletedParagraphThatEndedTheContentComesBackAtTheEnd) {
    Recognized page("BT /F1 12 Tf 20 180 Td (above) Tj ET BT /F1 12 Tf 20 110 Td (last) Tj ET");
    ContentObjects& holder = page.page.Model();
    ParaBlock& block = BlockWithText(page, u"last");
    // The stored index is 1, but after the removal only "above" remains, at index 0. No object
    // stands at the old position, so the text has to go to the end.
    DeleteParaUndoItem item(block, holder.GetIndex(block.lines.front()->FirstPiece()->TextObject()), 1);
    block.RemoveFromPage();
    // The returned block is destroyed within this statement, so the next check also shows that the
    // restored text stays in the content without it.
    ASSERT_TRUE(item.Restore(holder));
    EXPECT_EQ(ContentText(holder), u"above|last|");
}

}  // namespace
