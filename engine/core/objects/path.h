// Path data: the points of a path in the coordinates it was built in.
#pragma once

#include <mupdf/fitz.h>

#include <cstdint>
#include <vector>

// A point's flags use the engine's public path-point encoding (see PathPointKind in
// pdsdk_types.h): the kind 6 move to, 2 line to or 4 Bezier point, plus 1 when the point
// closes its figure. A Bezier segment is three consecutive Bezier points (two control
// points and the end point).
struct PathDataPoint {
    enum : uint8_t { kClose = 1, kLineTo = 2, kBezierTo = 4, kMoveTo = 6, kKindMask = 6 };

    float x = 0;
    float y = 0;
    uint8_t flags = kMoveTo;

    uint8_t Kind() const { return flags & kKindMask; }
    bool ClosesFigure() const { return (flags & kClose) != 0; }
    fz_point Point() const { return fz_make_point(x, y); }
};

class PathData {
public:
    std::vector<PathDataPoint>& Points() { return points_; }
    const std::vector<PathDataPoint>& Points() const { return points_; }
    bool IsEmpty() const { return points_.empty(); }

    void MoveTo(float x, float y);
    void LineTo(float x, float y);
    void BezierTo(float x1, float y1, float x2, float y2, float x3, float y3);
    // Marks the last point as closing its figure; nothing for an empty path.
    void Close();
    // Move to (x, y), three lines around the rectangle and a closing line back to (x, y).
    void AppendRect(float x, float y, float width, float height);

    void Transform(const fz_matrix& m);

    // The box of every point (Bezier control points included) mapped by m; empty for an
    // empty path.
    fz_rect Bounds(const fz_matrix& m = fz_identity) const;

    // True for one closed axis-aligned rectangle drawn with lines only: four or five points
    // (the fifth returning to the first), a move and lines, closed, each side parallel to
    // an axis. Points 0 and 2 are then opposite corners.
    bool IsRect() const;

    bool operator==(const PathData& other) const;

private:
    std::vector<PathDataPoint> points_;
};
