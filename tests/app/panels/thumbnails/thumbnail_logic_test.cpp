// Page-range texts, the runs read back from them, and where dragged thumbnails land.
#include <gtest/gtest.h>

#include "panels/thumbnails/DropTarget.h"
#include "panels/thumbnails/PageRanges.h"

namespace {

// Zero-based indexes become one-based page numbers. The focused page stands in only when nothing
// is selected: focus 6 gives "7,", while -1 means no focus and gives an empty text.
TEST(PageRangesTest, SelectionsBecomeAscendingPiecesWithTrailingCommas) {
    const struct {
        std::vector<uint32_t> selection;
        int focus;
        const char* expected;
    } cases[] = {
        {{0, 1, 2, 4}, -1, "1-3,5,"},
        {{4, 2, 0, 1, 2}, 3, "1-3,5,"},  // any order, duplicates once; the focus does not count
        {{}, 6, "7,"},
        {{}, -1, ""},
        {{9}, 0, "10,"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildSelectionRanges(c.selection, c.focus), QString(c.expected)) << c.expected;
}

TEST(PageRangesTest, OnlyCommaTerminatedWellFormedPiecesAreRead) {
    // A PageRun holds the zero-based first page and a page count, so "1-3," reads as {0, 3}.
    EXPECT_EQ(ParsePageRanges("1-3,5,"), (std::vector<PageRun>{{0, 3}, {4, 1}}));
    // The 5 has no closing comma yet, so it is left out.
    EXPECT_EQ(ParsePageRanges("1-3,5"), (std::vector<PageRun>{{0, 3}}));
    // Page numbers start at 1 and a range must ascend, so 0, x and 4-2 are skipped without
    // stopping the read; "2," still counts.
    EXPECT_EQ(ParsePageRanges("0,x,4-2,2,"), (std::vector<PageRun>{{1, 1}}));
    // The cleaned text must keep a comma after the 6, or the parser would drop that piece.
    EXPECT_EQ(ParsePageRanges(CleanRangeText(" --,2-3,6,-- ")), (std::vector<PageRun>{{1, 2}, {5, 1}}));
}

TEST(PageRangesTest, TrimmingTouchesOnlyTheRunsAtTheEnds) {
    QString text = "--1-2--";
    TrimLeadingChar(text, u'-');
    EXPECT_EQ(text, "1-2--");
    // Only the run at the end is cut; the dash inside "1-2" is not the place where the text ends.
    TruncateAtChar(text, u'-');
    EXPECT_EQ(text, "1-2");
    TrimLeadingChar(text, u',');
    TruncateAtChar(text, u',');
    EXPECT_EQ(text, "1-2");
}

TEST(PageRangesTest, LaterRunsShiftByThePagesDeletedBeforeThem) {
    // Pages 2-3 and 6 of eight.
    EXPECT_EQ(DeletionSteps(ParsePageRanges("2-3,6,")), (std::vector<PageRun>{{1, 2}, {3, 1}}));
}

TEST(PageRangesTest, SubsetsKeepOddOrEvenPageNumbers) {
    const std::vector<PageRun> runs = ParsePageRanges("1-5,");
    EXPECT_EQ(PagesOfRuns(runs, PageSubset::All, 10), (std::vector<uint32_t>{0, 1, 2, 3, 4}));
    // The subsets go by zero-based index: the even indexes 0, 2, 4 are the odd page numbers 1, 3,
    // 5.
    EXPECT_EQ(PagesOfRuns(runs, PageSubset::EvenIndexes, 10), (std::vector<uint32_t>{0, 2, 4}));
    EXPECT_EQ(PagesOfRuns(runs, PageSubset::OddIndexes, 10), (std::vector<uint32_t>{1, 3}));
    // The last argument is the page count; a run reaching past it is cut off there.
    EXPECT_EQ(PagesOfRuns(runs, PageSubset::All, 3), (std::vector<uint32_t>{0, 1, 2}));
}

TEST(PageRangesTest, ReplacementPairsPagesAndInsertsTheSurplusAfterTheTarget) {
    // Pages 3-4 by pages 1-5 of another file.
    ReplacePlan more = PlanReplacement(2, 3, 0, 4);
    // Arguments are zero-based and inclusive. Targets 2-3 pair with source pages 0 and 1; source
    // pages 2 to 4 are left over and go in at index 4, just behind the last target.
    EXPECT_EQ(more.replaced, (std::vector<uint32_t>{0, 1}));
    EXPECT_EQ(more.insertAt, 4);
    EXPECT_EQ(more.inserted, (std::vector<uint32_t>{2, 3, 4}));
    // Pages 3-6 by pages 1-2: pages 5-6 stay.
    ReplacePlan fewer = PlanReplacement(2, 5, 0, 1);
    EXPECT_EQ(fewer.replaced, (std::vector<uint32_t>{0, 1}));
    EXPECT_TRUE(fewer.inserted.empty());
}

// Four cells of 100 x 100 in one column, or two columns of two.
std::vector<ThumbnailCell> Column() {
    // The two flags are visible, then selected.
    return {{QRect(0, 0, 100, 100), true, false},
            {QRect(0, 100, 100, 100), true, false},
            {QRect(0, 200, 100, 100), true, false},
            {QRect(0, 300, 100, 100), true, false}};
}

TEST(DropTargetTest, OneColumnDropsAfterTheLowerHalfAndBeforeTheUpperHalf) {
    const std::vector<ThumbnailCell> cells = Column();
    EXPECT_EQ(ComputeDropTarget(cells, 1, {50, 10}).after, DropTarget::kBeforeFirst);
    EXPECT_EQ(ComputeDropTarget(cells, 1, {50, 90}).after, 0);
    // The upper half of cell 2 means before it, which is expressed as after cell 1.
    EXPECT_EQ(ComputeDropTarget(cells, 1, {50, 210}).after, 1);
    EXPECT_EQ(ComputeDropTarget(cells, 1, {50, 290}).after, 2);
    EXPECT_EQ(ComputeDropTarget(cells, 1, {500, 290}).after, DropTarget::kNone);
    // Without columns there is no layout to aim at.
    EXPECT_EQ(ComputeDropTarget(cells, 0, {50, 90}).after, DropTarget::kNone);
    const DropTarget lower = ComputeDropTarget(cells, 1, {50, 290});
    // The mark is a strip 4 high along the cell's lower edge: 200 + 100 - 4 = 296.
    EXPECT_EQ(lower.indicator, QRect(0, 296, 100, 4));
}

TEST(DropTargetTest, SeveralColumnsUseLeftAndRightHalves) {
    const std::vector<ThumbnailCell> cells = {{QRect(0, 0, 100, 100), true, false},
                                              {QRect(100, 0, 100, 100), true, false},
                                              {QRect(0, 100, 100, 100), true, false}};
    EXPECT_EQ(ComputeDropTarget(cells, 2, {10, 50}).after, DropTarget::kBeforeFirst);
    EXPECT_EQ(ComputeDropTarget(cells, 2, {110, 50}).after, 0);
    EXPECT_EQ(ComputeDropTarget(cells, 2, {190, 50}).after, 1);
    // With several columns the mark stands upright at the cell's right edge: 100 + 100 - 4 = 196.
    EXPECT_EQ(ComputeDropTarget(cells, 2, {190, 50}).indicator, QRect(196, 0, 4, 100));
}

TEST(DropTargetTest, DraggedCellsAreNoTargetAndTheVisibleRunEndsTheSearch) {
    std::vector<ThumbnailCell> cells = Column();
    cells[1].selected = true;
    EXPECT_EQ(ComputeDropTarget(cells, 1, {50, 150}).after, DropTarget::kNone);
    cells[1].selected = false;
    cells[2].visible = false;
    // The point lies in cell 3, which is itself visible, but the search ends at the hidden cell 2
    // before reaching it.
    EXPECT_EQ(ComputeDropTarget(cells, 1, {50, 350}).after, DropTarget::kNone);
}

}  // namespace
