// Cutting rectangles out of path geometry.
#include <gtest/gtest.h>

#include <cmath>

#include "implementation/erase/path_cutter.h"

using namespace pdsdk;

namespace {

// Shoelace sum over consecutive corners. The modulo pairs the last point with the first, so the
// closing edge counts without a repeated point, and the absolute value makes the winding direction
// irrelevant. A square of side 100 gives twice = 20000 and area 10000.
double Area(const Polyline& polygon) {
    double twice = 0;
    const auto& p = polygon.points;
    for (size_t i = 0; i < p.size(); ++i) {
        const fz_point a = p[i], b = p[(i + 1) % p.size()];
        twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return std::fabs(twice) / 2;
}

// All comparisons are strict because a cut puts new corners exactly on the rectangle's edge, and
// those points must pass.
bool StrictlyInside(fz_point p, const fz_rect& r) { return p.x > r.x0 && p.x < r.x1 && p.y > r.y0 && p.y < r.y1; }

Polyline Square(float x, float y, float size) {
    return Polyline{{{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}}, true};
}

}  // namespace

TEST(PathCutter, FillLosesExactlyTheCoveredArea) {
    struct Case {
        const char* name;
        fz_rect rect;
        double remaining;
    };
    // Each remainder is the square's 10000 less the overlap: 20 x 100 for the band, 50 x 50 for
    // the hole, 20 x 20 for the corner.
    const Case cases[] = {
        {"band through the middle", {40, -10, 60, 110}, 8000},
        {"hole in the middle", {25, 25, 75, 75}, 7500},
        {"corner", {80, 80, 200, 200}, 9600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool cut = false;
        const std::vector<Polyline> pieces = FillOutside({Square(0, 0, 100)}, {c.rect}, &cut);
        EXPECT_TRUE(cut);
        // Area drops the sign, so a hole returned as a ring of its own would add to the sum (10000
        // + 2500) instead of lowering it. The expected 7500 needs pieces that do not overlap.
        double area = 0;
        for (const Polyline& piece : pieces) {
            area += Area(piece);
            for (fz_point p : piece.points)
                EXPECT_FALSE(StrictlyInside(p, c.rect)) << p.x << " " << p.y;
        }
        EXPECT_NEAR(area, c.remaining, 1e-3);
    }
}

TEST(PathCutter, FillOnlyTouchedByTheBoxIsKept) {
    // An L whose box overlaps the rectangle while its area does not.
    const Polyline shape{{{0, 0}, {100, 0}, {100, 10}, {10, 10}, {10, 100}, {0, 100}}, true};
    bool cut = false;
    const std::vector<Polyline> pieces = FillOutside({shape}, {{50, 50, 90, 90}}, &cut);
    EXPECT_FALSE(cut);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].points.size(), shape.points.size());
}

TEST(PathCutter, OutlineIsCutWhereItCrossesTheRectangle) {
    bool cut = false;
    const std::vector<OutlinePiece> pieces =
        StrokeOutside({Polyline{{{0, 50}, {100, 50}}, false}}, {{40, 40, 60, 60}}, fz_scale(2, 2), &cut);
    EXPECT_TRUE(cut);
    ASSERT_EQ(pieces.size(), 2u);
    // The points stay in the path's own units, while start is measured after the matrix: 60 scaled
    // by 2 is 120.
    EXPECT_FLOAT_EQ(pieces[0].line.points.back().x, 40);
    EXPECT_FLOAT_EQ(pieces[1].line.points.front().x, 60);
    EXPECT_NEAR(pieces[1].start, 120, 1e-4) << "measured where the dash pattern runs";
}

TEST(PathCutter, ClosedOutlineCutOnceStaysOnePiece) {
    bool cut = false;
    // The square's first edge runs from (0, 0) to (100, 0) and loses x 40 to 60. What is left goes
    // from 60 round the other corners and through the first point to 40, so the two ends must be
    // joined there.
    const std::vector<OutlinePiece> pieces = StrokeOutside({Square(0, 0, 100)}, {{40, -5, 60, 5}}, fz_identity, &cut);
    EXPECT_TRUE(cut);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_FALSE(pieces[0].line.closed);
    EXPECT_FLOAT_EQ(pieces[0].line.points.front().x, 60);
    EXPECT_FLOAT_EQ(pieces[0].line.points.back().x, 40);
    EXPECT_NEAR(pieces[0].start, 60, 1e-4);
}

TEST(PathCutter, CurvesAreFlattenedThroughTheirEnds) {
    PathData path;
    path.MoveTo(0, 0);
    path.BezierTo(0, 50, 100, 50, 100, 0);
    path.Close();
    const std::vector<Polyline> figures = FlattenPath(path, fz_translate(10, 0));
    ASSERT_EQ(figures.size(), 1u);
    EXPECT_TRUE(figures[0].closed);
    // The matrix is already applied to the points, so 0 becomes 10. The last point stays at the
    // curve's end, 110: closing sets the flag and does not repeat the first point.
    EXPECT_EQ(figures[0].points.front().x, 10);
    EXPECT_NEAR(figures[0].points.back().x, 110, 1e-4);
    EXPECT_GT(figures[0].points.size(), 8u);
}
