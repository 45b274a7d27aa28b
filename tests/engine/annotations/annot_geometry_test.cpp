// The geometry under the line and shape appearances: line endings, arcs, the cloudy
// border, and the point tests of the hit tests.
#include <gtest/gtest.h>

#include <cmath>

#include "annotations/appearance_geometry.h"
#include "IPDF_Annot.h"

namespace {

using namespace pdsdk::annot;

constexpr double kPi = 3.14159265358979323846;

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

TEST(AnnotGeometry, LineEndingShapes) {
    std::string path;
    // A square on a line pointing right is axis-aligned around the end point.
    fz_rect r = AppendLineEnding(path, kEndingSquare, {100, 100}, {1, 0}, 10, 0);
    EXPECT_NEAR(r.x0, 95, 1e-4);
    EXPECT_NEAR(r.y1, 105, 1e-4);
    EXPECT_EQ(path, "95.000 105.000 m\n95.000 95.000 l\n105.000 95.000 l\n105.000 105.000 l\n95.000 105.000 l\n");
    // A diamond has its corners on the axes.
    r = AppendLineEnding(path, kEndingDiamond, {100, 100}, {1, 0}, 10, 0);
    EXPECT_NEAR(r.x1 - r.x0, 10 * std::sqrt(2.0), 1e-3);
    // A zero direction draws as for (1, 0).
    std::string zero;
    AppendLineEnding(zero, kEndingClosedArrow, {50, 50}, {0, 0}, 8, 0);
    AppendLineEnding(path, kEndingClosedArrow, {50, 50}, {1, 0}, 8, 0);
    EXPECT_EQ(zero, path);
    // Open arrows are closed arrows with the wings shifted by 0.2; the reversed pair differ
    // only in their line breaks.
    std::string open, closed, ropen, rclosed;
    AppendLineEnding(open, kEndingOpenArrow, {0, 0}, {1, 0}, 10, 0);
    AppendLineEnding(closed, kEndingClosedArrow, {0, 0}, {1, 0}, 10, 0);
    EXPECT_EQ(closed, "-8.660 -5.000 m\n0.000 0.000 l\n-8.660 5.000 l\n");
    EXPECT_EQ(open, "-8.460 -5.200 m\n0.000 0.000 l\n-8.460 5.200 l\n");
    AppendLineEnding(ropen, kEndingROpenArrow, {0, 0}, {1, 0}, 10, 0);
    AppendLineEnding(rclosed, kEndingRClosedArrow, {0, 0}, {1, 0}, 10, 0);
    EXPECT_EQ(ropen, "8.660 5.000 m 0.000 0.000 l 8.660 -5.000 l\n");
    EXPECT_EQ(rclosed, "8.660 5.000 m\n0.000 0.000 l\n8.660 -5.000 l\n");
    EXPECT_TRUE(IsClosedEnding(kEndingCircle));
    EXPECT_FALSE(IsClosedEnding(kEndingSlash));
    EXPECT_EQ(AppendLineEnding(path, kEndingNone, {1, 1}, {1, 0}, 10, 0).x1, 0);
    EXPECT_TRUE(path.empty());
}

TEST(AnnotGeometry, EllipticArcsAreCutAtQuarterTurns) {
    std::string path;
    const fz_rect circle{-10, -10, 10, 10};
    AppendEllipticArc(path, circle, 0, kPi / 2, true);
    EXPECT_EQ(Count(path, " c\n"), 1);
    EXPECT_EQ(Count(path, " m\n"), 1);
    AppendEllipticArc(path, circle, 0, kPi, false);
    EXPECT_EQ(Count(path, " c\n"), 2);
    EXPECT_EQ(Count(path, " m\n"), 0);
    AppendEllipticArc(path, circle, 3 * kPi / 4, kPi / 4, false);
    EXPECT_EQ(Count(path, " c\n"), 2);
    EXPECT_EQ(path.substr(path.size() - 14), "7.071 7.071 c\n");  // ends at pi / 4
    const fz_rect nothing = AppendEllipticArc(path, circle, 1, 1.00001, true);
    EXPECT_TRUE(path.empty());
    EXPECT_EQ(nothing.x0, 0);
}

TEST(AnnotGeometry, CloudAroundASquare) {
    const Points square = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    std::string path;
    int bumps = 8;
    const fz_rect r = BuildCloudyBorderPath(path, square, bumps);
    EXPECT_EQ(bumps, 8);
    // Samples every 50 units: the bumps reach 31.25 beyond the corners.
    EXPECT_NEAR(r.x0, -31.25, 0.5);
    EXPECT_NEAR(r.y1, 131.25, 0.5);
    EXPECT_EQ(Count(path, " m\n"), 1);
    int one = 1;
    EXPECT_EQ(BuildCloudyBorderPath(path, square, one).x1, 0);
    int some = 8;
    EXPECT_EQ(BuildCloudyBorderPath(path, {{0, 0}}, some).x1, 0);
    EXPECT_TRUE(path.empty());
}

TEST(AnnotGeometry, PointTests) {
    const Points triangle = {{0, 0}, {10, 0}, {5, 10}};
    EXPECT_TRUE(IsPointInPolygon(triangle, {5, 3}));
    EXPECT_FALSE(IsPointInPolygon(triangle, {9, 9}));
    EXPECT_FALSE(IsPointInPolygon({{0, 0}, {10, 0}}, {5, 0}));
    EXPECT_DOUBLE_EQ(DistanceToLine({5, 5}, {0, 0}, {10, 0}), 5);
    EXPECT_DOUBLE_EQ(DistanceToLine({25, 5}, {0, 0}, {10, 0}), 5);  // the whole line, not the segment
    EXPECT_DOUBLE_EQ(DistanceToLine({3, 4}, {0, 0}, {0, 0}), 5);
    EXPECT_TRUE(HitTestSegment({0, 0}, {10, 0}, 2, {5, 1.5f}));
    EXPECT_FALSE(HitTestSegment({0, 0}, {10, 0}, 2, {25, 0}));  // beyond the grown box
}

}  // namespace
