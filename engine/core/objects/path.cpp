/*
 * Builds, maps and measures paths held as one flat vector of points, whose flags tell the segment
 * kind and the closing of a figure. The building methods append in drawing order, and the queries
 * read the points back without evaluating curves. Comparisons are exact, with no tolerance for
 * rounding.
 */
#include "core/objects/path.h"

#include <algorithm>

void PathData::MoveTo(float x, float y) {
    // Room for a rectangle or a short figure at once, rather than growing point by point.
    constexpr size_t kFirstCapacity = 8;
    if (points_.capacity() == 0)
        points_.reserve(kFirstCapacity);
    points_.push_back({x, y, PathDataPoint::kMoveTo});
}

void PathData::LineTo(float x, float y) { points_.push_back({x, y, PathDataPoint::kLineTo}); }

void PathData::BezierTo(float x1, float y1, float x2, float y2, float x3, float y3) {
    points_.push_back({x1, y1, PathDataPoint::kBezierTo});
    points_.push_back({x2, y2, PathDataPoint::kBezierTo});
    points_.push_back({x3, y3, PathDataPoint::kBezierTo});
}

void PathData::Close() {
    // Closing adds no point: a final line point goes from flags 2 to 3, and closing it again
    // changes nothing.
    if (!points_.empty())
        points_.back().flags |= PathDataPoint::kClose;
}

// AppendRect(10, 20, 30, 40) stores (10,20), (40,20), (40,60), (10,60), (10,20) with flags 6, 2,
// 2, 2, 3, the five-point form IsRect accepts.
void PathData::AppendRect(float x, float y, float width, float height) {
    MoveTo(x, y);
    LineTo(x + width, y);
    LineTo(x + width, y + height);
    LineTo(x, y + height);
    LineTo(x, y);
    Close();
}

void PathData::Transform(const fz_matrix& m) {
    for (PathDataPoint& p : points_) {
        const fz_point q = fz_transform_point(p.Point(), m);
        p.x = q.x;
        p.y = q.y;
    }
}

// Maps each point as fz_transform_point does, in the same order of operations, so the box
// is the one MuPDF's point functions give, without a call per point.
fz_rect PathData::Bounds(const fz_matrix& m) const {
    // The start box is inverted, x0 above x1, so the first point replaces all four edges.
    fz_rect box = fz_empty_rect;
    for (const PathDataPoint& p : points_) {
        const float x = p.x * m.a + p.y * m.c + m.e;
        const float y = p.x * m.b + p.y * m.d + m.f;
        if (x < box.x0)
            box.x0 = x;
        // This is no else branch, since the first point must set both edges. A NaN coordinate
        // fails every comparison and leaves the box alone.
        if (x > box.x1)
            box.x1 = x;
        if (y < box.y0)
            box.y0 = y;
        if (y > box.y1)
            box.y1 = y;
    }
    return box;
}

bool PathData::IsRect() const {
    const size_t n = points_.size();
    if (n != 4 && n != 5)
        return false;
    if (points_[0].Kind() != PathDataPoint::kMoveTo)
        return false;
    for (size_t i = 1; i < n; ++i)
        if (points_[i].Kind() != PathDataPoint::kLineTo)
            return false;
    if (n == 5 && (points_[4].x != points_[0].x || points_[4].y != points_[0].y))
        return false;
    if (!points_[n - 1].ClosesFigure())
        return false;
    // Going round the four corners, each side is horizontal or vertical, alternating.
    auto corner = [&](size_t i) { return points_[i % 4]; };
    // The first side fixes the pattern: if it is horizontal, sides 0 and 2 must be horizontal and
    // sides 1 and 3 vertical. Corner 4 wraps round to corner 0.
    const bool firstHorizontal = corner(0).y == corner(1).y;
    for (size_t i = 0; i < 4; ++i) {
        const PathDataPoint a = corner(i);
        const PathDataPoint b = corner(i + 1);
        const bool horizontal = (i % 2 == 0) == firstHorizontal;
        if (horizontal ? a.y != b.y : a.x != b.x)
            return false;
    }
    // Differing opposite corners rule out rectangles of zero width or height, which pass the side
    // checks.
    return corner(0).x != corner(2).x && corner(0).y != corner(2).y;
}

bool PathData::operator==(const PathData& other) const {
    // Giving both end iterators makes paths of different lengths unequal. The same rectangle
    // stored with four and with five points therefore differs.
    return std::equal(
        points_.begin(), points_.end(), other.points_.begin(), other.points_.end(),
        [](const PathDataPoint& a, const PathDataPoint& b) { return a.x == b.x && a.y == b.y && a.flags == b.flags; });
}
