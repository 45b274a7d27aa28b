// The numbers behind cropping and splitting: margins in each unit, the crop box they leave,
// margins seen on a turned page, the pages a range names, and the split lines and tiles.
#include <gtest/gtest.h>

#include "pages/CropGeometry.h"
#include "pages/SplitGrid.h"

namespace {

// Sides come in the order left, bottom, right, top, with y growing upwards. EXPECT_FLOAT_EQ allows
// four units in the last place, so the expected numbers must be practically exact.
void ExpectBox(const PageRect& box, float left, float bottom, float right, float top) {
    EXPECT_FLOAT_EQ(box.left, left);
    EXPECT_FLOAT_EQ(box.bottom, bottom);
    EXPECT_FLOAT_EQ(box.right, right);
    EXPECT_FLOAT_EQ(box.top, top);
}

TEST(CropGeometryTest, UnitsConvertBothWays) {
    const struct {
        CropUnit unit;
        double value;
        double points;
    } cases[] = {
        {CropUnit::Inches, 1.0, 72.0}, {CropUnit::Centimeters, 2.54, 72.0}, {CropUnit::Millimeters, 25.4, 72.0},
        {CropUnit::Picas, 6.0, 72.0},  {CropUnit::Points, 72.0, 72.0},      {CropUnit::Percent, 1.0, 100.0},
    };
    // Each row is read in both directions, so a wrong factor in either function shows up. One inch
    // is 72 points, hence 2.54 cm, 25.4 mm and 6 picas all give 72, while the Percent row fixes a
    // factor of 100.
    for (const auto& c : cases) {
        EXPECT_NEAR(ToPoints(c.value, c.unit), c.points, 1e-9) << static_cast<unsigned>(c.unit);
        EXPECT_NEAR(FromPoints(c.points, c.unit), c.value, 1e-9) << static_cast<unsigned>(c.unit);
    }
}

TEST(CropGeometryTest, MarginsTakeTheirSideOffTheMediaBoxAndNeverTurnItInsideOut) {
    const PageRect media{0, 0, 600, 800};
    // Margins are listed top, bottom, left, right. On 600 x 800 that gives left 10, bottom 40,
    // right 600 - 20 = 580 and top 800 - 30 = 770.
    ExpectBox(*CropBoxFor(media, {30, 40, 10, 20}), 10, 40, 580, 770);
    // The same page with its corners swapped must give the same box, so the corners have to be put
    // in order before margins are taken off.
    ExpectBox(*CropBoxFor(PageRect{600, 800, 0, 0}, {30, 40, 10, 20}), 10, 40, 580, 770);
    // A MediaBox need not start at 0,0. Zero margins return it with its offset kept.
    ExpectBox(*CropBoxFor(PageRect{50, 100, 650, 900}, {0, 0, 0, 0}), 50, 100, 650, 900);
    // 300 + 300 is exactly the width of 600, so a box of zero width is refused as well as an
    // inverted one.
    EXPECT_FALSE(CropBoxFor(media, {0, 0, 300, 300})) << "left and right margins meeting leave no width";
    EXPECT_FALSE(CropBoxFor(media, {500, 400, 0, 0})) << "top and bottom crossing would invert the box";
    EXPECT_FALSE(CropBoxFor(media, {0, 0, -5, 0})) << "a negative margin would grow past the MediaBox";
}

TEST(CropGeometryTest, MarginsSeenOnATurnedPageLandOnTheSidesItShowsThere) {
    const CropMargins shown{1, 2, 3, 4};  // top, bottom, left, right as the user sees the page
    const struct {
        int turns;
        CropMargins pageSides;
    } cases[] = {
        {0, {1, 2, 3, 4}},
        // Turned a quarter clockwise the page's left side shows at the top, its top on the right.
        {1, {4, 3, 1, 2}},
        {2, {2, 1, 4, 3}},
        {3, {3, 4, 2, 1}},
        {-1, {3, 4, 2, 1}},
    };
    // A shown margin moves to the page side that appears there. After one turn the page's top gets
    // the shown right margin 4, its bottom the shown left 3, its left the shown top 1 and its
    // right the shown bottom 2. Turns wrap round, so -1 has to match 3.
    for (const auto& c : cases) {
        const CropMargins sides = PageSideMargins(shown, c.turns);
        EXPECT_EQ(sides.top, c.pageSides.top) << c.turns;
        EXPECT_EQ(sides.bottom, c.pageSides.bottom) << c.turns;
        EXPECT_EQ(sides.left, c.pageSides.left) << c.turns;
        EXPECT_EQ(sides.right, c.pageSides.right) << c.turns;
        // ShownMargins must undo PageSideMargins for the same number of turns.
        const CropMargins back = ShownMargins(sides, c.turns);
        EXPECT_EQ(back.top, 1);
        EXPECT_EQ(back.right, 4);
    }
    // A 600 x 800 page turned a quarter: a top margin of 10 as shown trims its left side.
    ExpectBox(*CropBoxFor({0, 0, 600, 800}, PageSideMargins({10, 0, 0, 0}, 1)), 10, 0, 600, 800);
}

TEST(CropGeometryTest, MarginsOfBoxesReadAnInsetCropBox) {
    // The top and right margins are differences from the far edges: 792 - 756 = 36 and 612 - 576 =
    // 36.
    const CropMargins m = MarginsOfBoxes({0, 0, 612, 792}, {36, 36, 576, 756});
    EXPECT_EQ(m.top, 36);
    EXPECT_EQ(m.bottom, 36);
    EXPECT_EQ(m.left, 36);
    EXPECT_EQ(m.right, 36);
    EXPECT_EQ(MarginsOfBoxes({0, 0, 612, 792}, {0, 0, 0, 0}).top, 0) << "an empty CropBox counts as the MediaBox";
}

TEST(CropGeometryTest, RangesNameOnlyPagesOfTheDocument) {
    // The text counts pages from 1 and the result from 0, on a document of 10 pages. Odd and Even
    // go by the page number, not the index: "1,2,3" with Odd keeps pages 1 and 3, which are
    // indexes 0 and 2. Numbers outside the document are dropped without failing the rest, so
    // "9-12" still gives 8 and 9.
    const struct {
        const char* text;
        RangeSubset subset;
        std::vector<int> pages;
    } cases[] = {
        {"2,4,9", RangeSubset::All, {1, 3, 8}},   {"1,2,3", RangeSubset::Odd, {0, 2}},
        {"7-10", RangeSubset::All, {6, 7, 8, 9}}, {"1-5", RangeSubset::Even, {1, 3}},
        {"0,11,12-14", RangeSubset::All, {}},     {"9-12", RangeSubset::All, {8, 9}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PagesOfRange(QString::fromLatin1(c.text), 10, c.subset), c.pages) << c.text;
}

TEST(SplitGridTest, EvenSplitsAndAddedLines) {
    // Three rows need two horizontal lines and two columns need one vertical line, which makes 3 *
    // 2 = 6 tiles. Lines are stored as fractions of the page, not as points.
    const SplitGrid grid = SplitGrid::Even(3, 2);
    ASSERT_EQ(grid.Horizontal().size(), 2u);
    EXPECT_DOUBLE_EQ(grid.Horizontal()[0], 1.0 / 3);
    EXPECT_DOUBLE_EQ(grid.Horizontal()[1], 2.0 / 3);
    ASSERT_EQ(grid.Vertical().size(), 1u);
    EXPECT_EQ(grid.TileCount(), 6);
    EXPECT_EQ(SplitGrid::Even(1, 1).TileCount(), 1);

    SplitGrid added;
    // Each added line halves a widest gap, the one with the lowest fraction first when several are
    // equal: 0.5 halves the whole, 0.25 and 0.75 the two halves, and 0.125 the first quarter.
    const double expected[] = {0.5, 0.25, 0.75, 0.125};
    std::vector<double> placed;
    for (double value : expected) {
        ASSERT_TRUE(added.AddHorizontal());
        placed.push_back(value);
        // Horizontal() stays in ascending order whatever order the lines were added in, so the
        // expected list is sorted after each step.
        std::sort(placed.begin(), placed.end());
        EXPECT_EQ(added.Horizontal(), placed);
    }
    // Adding goes on until it is refused, so the loop relies on AddHorizontal returning false at
    // the limit.
    while (added.AddHorizontal()) {
    }
    EXPECT_EQ(static_cast<int>(added.Horizontal().size()), SplitGrid::kMaximumLines);

    SplitGrid dragged = SplitGrid::Even(2, 1);
    // A line dragged off the page stops kEdgeMargin short of the edge, at either end.
    dragged.MoveHorizontal(0, -3.0);
    EXPECT_DOUBLE_EQ(dragged.Horizontal()[0], SplitGrid::kEdgeMargin);
    dragged.MoveHorizontal(0, 7.0);
    EXPECT_DOUBLE_EQ(dragged.Horizontal()[0], 1.0 - SplitGrid::kEdgeMargin);
}

TEST(SplitGridTest, TilesRunInReadingOrder) {
    // Fractions run from the top while y grows upwards, so the first tile is the upper half, from
    // 792 / 2 = 396 to 792.
    const std::vector<PageRect> halves = SplitGrid::Even(2, 1).Tiles({0, 0, 612, 792});
    ASSERT_EQ(halves.size(), 2u);
    ExpectBox(halves[0], 0, 396, 612, 792);
    ExpectBox(halves[1], 0, 0, 612, 396);
    // With a box that starts at 100,100 the lines fall at 100 + 200 / 2 = 200 across and 100 + 400
    // / 2 = 300 up. Tiles go left to right, then down a row.
    const std::vector<PageRect> grid = SplitGrid::Even(2, 2).Tiles({100, 100, 300, 500});
    ASSERT_EQ(grid.size(), 4u);
    ExpectBox(grid[0], 100, 300, 200, 500);
    ExpectBox(grid[1], 200, 300, 300, 500);
    ExpectBox(grid[2], 100, 100, 200, 300);
    ExpectBox(grid[3], 200, 100, 300, 300);
}

}  // namespace
