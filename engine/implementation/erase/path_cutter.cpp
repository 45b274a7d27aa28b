/*
 * Turns paths into figures of straight segments and takes away what lies under rectangles, once
 * from the filled area and once from the outline. FlattenPath comes first: both cutters work on
 * its polylines, so the rectangles must be in the space its matrix maps to. FillOutside clips
 * whole polygons against the sides of one rectangle after another, while StrokeOutside finds for
 * each segment the parameter ranges that remain and strings them into open pieces. Both set cut to
 * true and never to false, so the caller has to clear it beforehand.
 */
#include "implementation/erase/path_cutter.h"

#include <algorithm>
#include <cmath>

namespace pdsdk {

namespace {

// Curves are cut into segments of about this length (in the space they are flattened in).
constexpr float kCurveStep = 1.0f;
// These bounds win over kCurveStep: a control polygon 3 long still gives 8 segments, and one 1000
// long gives 256 longer ones.
constexpr int kMinCurveSegments = 8;
constexpr int kMaxCurveSegments = 256;

float Distance(fz_point a, fz_point b) { return std::hypot(b.x - a.x, b.y - a.y); }

fz_point Lerp(fz_point a, fz_point b, float t) { return fz_make_point(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t); }

// The four weights add up to 1. At t = 1 the first three vanish, so the last step of a flattened
// curve lands on p3 itself.
fz_point BezierPoint(fz_point p0, fz_point p1, fz_point p2, fz_point p3, float t) {
    const float u = 1 - t;
    const float a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return fz_make_point(a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y);
}

// Keeps the part of a polygon on one side of an axis-parallel line (Sutherland-Hodgman).
std::vector<fz_point> ClipToSide(const std::vector<fz_point>& polygon, bool alongX, float bound, bool keepBelow) {
    std::vector<fz_point> result;
    const size_t n = polygon.size();
    auto value = [&](fz_point p) { return alongX ? p.x : p.y; };
    auto inside = [&](fz_point p) { return keepBelow ? value(p) <= bound : value(p) >= bound; };
    for (size_t i = 0; i < n; ++i) {
        const fz_point current = polygon[i];
        // The last corner counts as the one before the first, so the closing edge is clipped too.
        const fz_point previous = polygon[(i + n - 1) % n];
        const bool currentIn = inside(current), previousIn = inside(previous);
        if (currentIn != previousIn) {
            // One end is inside and the other is not, so the two values differ and the divisor is
            // not zero. From x = 2 to x = 10 with the bound at 4, t is 0.25.
            const float t = (bound - value(previous)) / (value(current) - value(previous));
            // The clipped coordinate is then set to the bound itself, so rounding in Lerp cannot
            // pull apart two pieces that meet at this line.
            fz_point crossing = Lerp(previous, current, t);
            (alongX ? crossing.x : crossing.y) = bound;
            result.push_back(crossing);
        }
        if (currentIn)
            result.push_back(current);
    }
    return result;
}

// One half-plane: {true, r.x0, false} keeps the points with x >= r.x0. Points on the bound belong
// to both sides.
struct Side {
    bool alongX;
    float bound;
    bool keepBelow;
};

// Keeps what lies on the wanted side of every line. Fewer than three points enclose nothing and
// come back as an empty polygon.
std::vector<fz_point> ClipToSides(std::vector<fz_point> polygon, std::initializer_list<Side> sides) {
    for (const Side& side : sides) {
        if (polygon.size() < 3)
            return {};
        polygon = ClipToSide(polygon, side.alongX, side.bound, side.keepBelow);
    }
    return polygon.size() < 3 ? std::vector<fz_point>() : polygon;
}

fz_rect BoxOf(const std::vector<fz_point>& points) {
    fz_rect box = fz_empty_rect;
    for (fz_point p : points)
        box = fz_include_point_in_rect(box, p);
    return box;
}

// Strict comparisons, so a polygon that merely shares an edge with a rectangle, and is clipped to
// a flat line there, does not count as covered.
bool HasArea(const fz_rect& r) { return r.x1 > r.x0 && r.y1 > r.y0; }

// The parameter range [t0, t1] of segment a-b inside rect (closed), or false.
bool SegmentInside(fz_point a, fz_point b, const fz_rect& rect, float* t0, float* t1) {
    // Each axis narrows the range further. For x running from 0 to 10 and a rectangle from 2 to 5,
    // it becomes 0.2 to 0.5.
    float lo = 0, hi = 1;
    const float d[2] = {b.x - a.x, b.y - a.y};
    const float start[2] = {a.x, a.y};
    const float min[2] = {rect.x0, rect.y0};
    const float max[2] = {rect.x1, rect.y1};
    for (int axis = 0; axis < 2; ++axis) {
        // A segment parallel to this axis's sides never crosses them, and dividing by zero would
        // give no range. It is either between them all along, borders included, or outside.
        if (d[axis] == 0) {
            if (start[axis] < min[axis] || start[axis] > max[axis])
                return false;
            continue;
        }
        float enter = (min[axis] - start[axis]) / d[axis];
        float leave = (max[axis] - start[axis]) / d[axis];
        // A segment running towards smaller coordinates meets the far side first.
        if (enter > leave)
            std::swap(enter, leave);
        lo = std::max(lo, enter);
        hi = std::min(hi, leave);
        if (lo > hi)
            return false;
    }
    *t0 = lo;
    *t1 = hi;
    return true;
}

// The parts of [0, 1] outside every interval.
std::vector<std::pair<float, float>> Outside(std::vector<std::pair<float, float>> inside) {
    // Sorting by start lets one pass merge overlaps: 0.2-0.5 and 0.4-0.7 leave 0-0.2 and 0.7-1.
    std::sort(inside.begin(), inside.end());
    std::vector<std::pair<float, float>> kept;
    float from = 0;
    for (const auto& [t0, t1] : inside) {
        if (t0 > from)
            kept.push_back({from, t0});
        // An interval lying within an earlier one must not move the position back.
        from = std::max(from, t1);
    }
    if (from < 1)
        kept.push_back({from, 1});
    return kept;
}

}  // namespace

std::vector<Polyline> FlattenPath(const PathData& path, const fz_matrix& m) {
    std::vector<Polyline> figures;
    const auto& points = path.Points();
    for (size_t i = 0; i < points.size(); ++i) {
        const PathDataPoint& p = points[i];
        const fz_point q = fz_transform_point(p.Point(), m);
        // A path that does not begin with a move still opens a figure here, so the branches below
        // can rely on figures.back().
        if (p.Kind() == PathDataPoint::kMoveTo || figures.empty()) {
            figures.push_back({{q}, false});
        } else if (p.Kind() == PathDataPoint::kBezierTo && i + 2 < points.size()) {
            const fz_point p0 = figures.back().points.back();
            const fz_point p1 = q;
            const fz_point p2 = fz_transform_point(points[i + 1].Point(), m);
            const fz_point p3 = fz_transform_point(points[i + 2].Point(), m);
            // The control polygon is at least as long as the curve, so the number of steps errs on
            // the fine side.
            const float length = Distance(p0, p1) + Distance(p1, p2) + Distance(p2, p3);
            const int steps =
                std::clamp(static_cast<int>(std::ceil(length / kCurveStep)), kMinCurveSegments, kMaxCurveSegments);
            for (int s = 1; s <= steps; ++s)
                figures.back().points.push_back(BezierPoint(p0, p1, p2, p3, static_cast<float>(s) / steps));
            // Moves on to the curve's end point, whose flag is the one read below for closing the
            // figure.
            i += 2;
        } else {
            figures.back().points.push_back(q);
        }
        if (points[i].ClosesFigure())
            figures.back().closed = true;
    }
    return figures;
}

// A square from 0 to 10 with a rectangle from 4 to 6 on both axes leaves four pieces: full-height
// strips at x <= 4 and x >= 6, and between them the parts at y <= 4 and y >= 6. Figures of fewer
// than three points are dropped even when nothing is cut.
std::vector<Polyline> FillOutside(const std::vector<Polyline>& figures, const std::vector<fz_rect>& rects, bool* cut) {
    std::vector<std::vector<fz_point>> pieces;
    for (const Polyline& figure : figures)
        if (figure.points.size() >= 3)
            pieces.push_back(figure.points);
    for (const fz_rect& r : rects) {
        std::vector<std::vector<fz_point>> next;
        for (std::vector<fz_point>& piece : pieces) {
            const std::vector<fz_point> covered = ClipToSides(
                piece, {{true, r.x0, false}, {true, r.x1, true}, {false, r.y0, false}, {false, r.y1, true}});
            if (!HasArea(BoxOf(covered))) {
                next.push_back(std::move(piece));
                continue;
            }
            *cut = true;
            // What lies left, right, below and above the rectangle: disjoint regions whose
            // union is everything outside it.
            for (auto part : {ClipToSides(piece, {{true, r.x0, true}}), ClipToSides(piece, {{true, r.x1, false}}),
                              ClipToSides(piece, {{true, r.x0, false}, {true, r.x1, true}, {false, r.y0, true}}),
                              ClipToSides(piece, {{true, r.x0, false}, {true, r.x1, true}, {false, r.y1, false}})})
                if (HasArea(BoxOf(part)))
                    next.push_back(std::move(part));
        }
        pieces = std::move(next);
    }
    std::vector<Polyline> result;
    for (auto& piece : pieces)
        result.push_back({std::move(piece), true});
    return result;
}

std::vector<OutlinePiece> StrokeOutside(const std::vector<Polyline>& figures, const std::vector<fz_rect>& rects,
                                        const fz_matrix& lengthSpace, bool* cut) {
    std::vector<OutlinePiece> result;
    for (const Polyline& figure : figures) {
        std::vector<fz_point> points = figure.points;
        // With the first point repeated, the closing edge is cut like any other segment.
        if (figure.closed && points.size() > 1)
            points.push_back(points.front());

        bool figureCut = false;
        std::vector<OutlinePiece> pieces;
        bool open = false;  // the last piece goes on at the current segment's start
        double along = 0;
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            const fz_point a = points[i], b = points[i + 1];
            std::vector<std::pair<float, float>> inside;
            for (const fz_rect& r : rects) {
                float t0, t1;
                if (SegmentInside(a, b, r, &t0, &t1))
                    inside.push_back({t0, t1});
            }
            figureCut = figureCut || !inside.empty();
            // Affine maps keep proportions along a line, so t0 also holds in lengthSpace. After a
            // segment of length 10, one of length 20 kept from 0.25 starts a piece at 15.
            const double length = Distance(fz_transform_point(a, lengthSpace), fz_transform_point(b, lengthSpace));
            const auto kept = Outside(inside);
            for (const auto& [t0, t1] : kept) {
                if (!(open && t0 == 0))
                    pieces.push_back({{{Lerp(a, b, t0)}, false}, along + length * t0});
                pieces.back().line.points.push_back(Lerp(a, b, t1));
                open = false;
            }
            // Comparing with exactly 0 and 1 works because Outside hands on these constants for
            // uncut ends instead of computing them.
            open = !kept.empty() && kept.back().second == 1;
            along += length;
        }
        if (!figureCut) {
            result.push_back({figure, 0});
            continue;
        }
        *cut = true;
        // A closed figure cut somewhere else than at its start goes on through its start.
        if (figure.closed && pieces.size() > 1 && open && pieces.front().start == 0) {
            // On a square with sides of 10 cut from 12 to 15, the pieces 15-40 and 0-12 become one
            // starting at 15. The shared corner is already in the last piece, so the first point
            // of the front one is skipped.
            OutlinePiece& last = pieces.back();
            last.line.points.insert(last.line.points.end(), pieces.front().line.points.begin() + 1,
                                    pieces.front().line.points.end());
            pieces.erase(pieces.begin());
        }
        for (OutlinePiece& piece : pieces)
            if (piece.line.points.size() >= 2)
                result.push_back(std::move(piece));
    }
    return result;
}

}  // namespace pdsdk
