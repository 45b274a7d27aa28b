// Geometry shared by the line and shape appearance builders: the line-ending shapes, turned
// rectangles and ellipses, elliptic arcs, the cloudy border, and the point tests of the hit
// tests. Path routines empty the path, write operators with three decimals and answer the
// bounding rectangle of what they wrote (all zeros when they wrote nothing).
#pragma once

#include <mupdf/fitz.h>

#include <string>
#include <vector>

namespace pdsdk::annot {

using Points = std::vector<fz_point>;

// The direction angle of v (0 for vectors shorter than 0.0001).
double DirectionAngle(fz_point v);

fz_rect AppendRotatedRectangle(std::string& path, const fz_rect& rect, double angle);
fz_rect AppendRotatedEllipse(std::string& path, const fz_rect& rect, double angle);
fz_rect AppendEllipticArc(std::string& path, const fz_rect& rect, double a0, double a1, bool moveTo);

// Line endings at p; d points out of the line; size w (the circle takes its radius).
fz_rect AppendLineEnding(std::string& path, int ending, fz_point p, fz_point d, double w, double radius);
// Whether the ending is an outline the caller closes.
bool IsClosedEnding(int ending);

// The cloud around the vertices; bumps is set to the number of bumps made.
fz_rect BuildCloudyBorderPath(std::string& path, const Points& vertices, int& bumps);

bool IsPointInPolygon(const Points& vertices, fz_point p);
// Distance from p to the whole line through a and b.
double DistanceToLine(fz_point p, fz_point a, fz_point b);
// Whether p lies within t of the segment from a to b (inside its box grown by t).
bool HitTestSegment(fz_point a, fz_point b, double t, fz_point p);

// Grows r by dx and dy on every side.
fz_rect Grown(const fz_rect& r, double dx, double dy);
fz_rect Normalized(const fz_rect& r);
// The union; an all-zero rectangle counts as one more point at the origin, as the builders
// have always counted it.
fz_rect United(const fz_rect& a, const fz_rect& b);

}  // namespace pdsdk::annot
