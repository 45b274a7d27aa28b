// Underlines and strike-outs drawn from the pieces' ranges.
#include <gtest/gtest.h>

#include "core/objects/path_object.h"
#include "recognized_page.h"
#include "support/test_env.h"

using namespace paragraphs_test;

namespace {

// Relies on AsPath being null for an object that is not a path, so text objects in the holder add
// nothing.
int CountPaths(const ContentObjects& holder) {
    int count = 0;
    for (const auto& object : holder)
        count += object->AsPath() ? 1 : 0;
    return count;
}

// The entry must refer to a path that is still on the page, since the result is a reference to
// that object, not a copy.
const PagePathObject& Path(const DecorationEntry& entry) { return *(*entry.node)->AsPath(); }

TEST(Decorations, AnUnderlineLiesOnTheBottomEdgeOrBelowItForLargeText) {
    for (const float size : {10.0f, 20.0f}) {
        Recognized page("BT /F1 " + std::to_string(size) + " Tf 20 150 Td (Under) Tj ET");
        ParaLine& line = *page.Block(0).lines.front();
        SetWholeRange(line.FirstPiece()->underlineRanges, 5);
        line.BuildDecorations(ParaLine::kUnderline);
        ASSERT_EQ(line.underlineObjects.size(), 1u);
        const PagePathObject& path = Path(line.underlineObjects[0]);
        // At size 10 the stroke is expected on the box's bottom edge, at size 20 two units lower;
        // the expected widths are 0.5 and 1.
        const float below = size == 10 ? 0 : 2;
        EXPECT_FLOAT_EQ(path.Path().Points()[0].y, line.box.Bottom() - below);
        EXPECT_FLOAT_EQ(path.GraphState()->lineWidth, size / 20);
        EXPECT_TRUE(path.IsStroked());
        EXPECT_EQ(path.FillRule(), PathFillRule::kNone);
    }
}

TEST(Decorations, AStrikeOutCrossesTheMiddleOfTheLine) {
    Recognized page("BT /F1 20 Tf 20 150 Td (Struck) Tj ET");
    ParaLine& line = *page.Block(0).lines.front();
    // Both ends of a range are inclusive: {1, 3} strikes "tru" in "Struck", so the path runs from
    // the start of character 1 to the end of character 3.
    line.FirstPiece()->strikeoutRanges = {{1, 3}};
    line.BuildDecorations(ParaLine::kStrikeout);
    ASSERT_EQ(line.strikeoutObjects.size(), 1u);
    const auto& points = Path(line.strikeoutObjects[0]).Path().Points();
    EXPECT_FLOAT_EQ(points[0].y, line.box.Bottom() + line.box.Height() / 2 + 0.5f);
    fz_point start, end;
    line.FirstPiece()->GetCharTopEdge(1, start, end);
    EXPECT_FLOAT_EQ(points[0].x, start.x);
    line.FirstPiece()->GetCharTopEdge(3, start, end);
    EXPECT_FLOAT_EQ(points[1].x, end.x);
}

TEST(Decorations, ARunAcrossTwoPiecesIsOnePathAndGapsMakeSeveral) {
    // Two text objects on one baseline give one line of two pieces, which the indexes below depend
    // on.
    Recognized page("BT /F1 12 Tf 20 150 Td (ab) Tj ET BT /F1 12 Tf 40 150 Td (cde) Tj ET");
    ParaLine& line = *page.Block(0).lines.front();
    ASSERT_EQ(line.CountPieces(), 2);
    // "ab" is underlined to its last character and "cde" from its first, so the runs touch at the
    // piece boundary and one path spans from "a" to "c".
    line.Piece(0)->underlineRanges = {{0, 1}};
    line.Piece(1)->underlineRanges = {{0, 0}};
    line.BuildDecorations(ParaLine::kUnderline);
    ASSERT_EQ(line.underlineObjects.size(), 1u);
    const auto& points = Path(line.underlineObjects[0]).Path().Points();
    fz_point start, end;
    line.Piece(0)->GetCharTopEdge(0, start, end);
    EXPECT_FLOAT_EQ(points[0].x, start.x);
    line.Piece(1)->GetCharTopEdge(0, start, end);
    EXPECT_FLOAT_EQ(points[1].x, end.x);

    ParaLine::ClearDecorations(line.underlineObjects);
    // Leaving out "d" (index 1) breaks the run: "abc" gets one path and "e" another.
    line.Piece(1)->underlineRanges = {{0, 0}, {2, 2}};
    line.BuildDecorations(ParaLine::kUnderline);
    EXPECT_EQ(line.underlineObjects.size(), 2u);
}

TEST(Decorations, MovingALineMovesItsPathsAndDestroyingItRemovesThem) {
    Recognized page("BT /F1 12 Tf 20 150 Td (Moved) Tj ET");
    ParaBlock& block = page.Block(0);
    ParaLine& line = *block.lines.front();
    SetWholeRange(line.FirstPiece()->underlineRanges, 5);
    line.BuildDecorations(ParaLine::kUnderline);
    const float y = Path(line.underlineObjects[0]).GetRect().y0;
    line.Move(0, -30);
    EXPECT_FLOAT_EQ(Path(line.underlineObjects[0]).GetRect().y0, y - 30);
    ASSERT_EQ(CountPaths(page.page.Model()), 1);
    // Clearing the list destroys the line, so the reference to it must not be used from here on;
    // the checks go through the page model.
    block.lines.clear();
    EXPECT_EQ(CountPaths(page.page.Model()), 0);
    EXPECT_EQ(page.page.Model().CountObjects(), 1);  // the text stays
}

}  // namespace
