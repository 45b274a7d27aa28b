/*
 * Turns shapes into path operators for content streams and answers the point tests used for hit
 * testing. The path routines compute points in page units, turn them about a centre where needed,
 * write them as m, l and c operators, and collect a bounding rectangle as they go. The cloudy
 * border is built on top of the elliptic arc, one bump after another, each starting where the last
 * piece ended. The point tests write no path and work directly on coordinates. Angles are in
 * radians and grow counterclockwise with y pointing up.
 */
#include "annotations/appearance_geometry.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "IPDF_Annot.h"
#include "annotations/content_numbers.h"

namespace pdsdk::annot {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTiny = 0.0001;
// Half of kArcKappa, because it multiplies the full width and not the radius: for a width of 100
// both give a handle of about 27.6.
constexpr double kBezierKappa = 0.2761424;  // of the full width, for whole ellipses
constexpr double kArcKappa = 0.5522848;     // towards the tangent intersection, for arcs
constexpr double kHookAngle = 0.34906587;   // 20 degrees
// Must stay above 0.5: the circles then overlap even at the widest spacing. For samples 5 apart
// the radius is 3.125, more than the 2.5 at which they would just touch.
constexpr double kBumpRadiusFactor = 0.625;

double Length(fz_point v) { return std::sqrt(v.x * v.x + v.y * v.y); }
fz_point Add(fz_point a, fz_point b) { return {a.x + b.x, a.y + b.y}; }
fz_point Sub(fz_point a, fz_point b) { return {a.x - b.x, a.y - b.y}; }
fz_point Scale(fz_point v, double s) { return {static_cast<float>(v.x * s), static_cast<float>(v.y * s)}; }
fz_point Rotate(fz_point v, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return {static_cast<float>(v.x * c - v.y * s), static_cast<float>(v.x * s + v.y * c)};
}
fz_point TurnAbout(fz_point p, fz_point centre, double angle) { return Add(centre, Rotate(Sub(p, centre), angle)); }

// Bounds of points, built one at a time.
struct Bounds {
    // Lets the first point replace the zero rectangle; otherwise the origin would count as a point
    // of the shape.
    bool empty = true;
    fz_rect r{0, 0, 0, 0};
    void Add(fz_point p) {
        if (empty) {
            r = {p.x, p.y, p.x, p.y};
            empty = false;
            return;
        }
        r.x0 = std::min(r.x0, p.x);
        r.y0 = std::min(r.y0, p.y);
        r.x1 = std::max(r.x1, p.x);
        r.y1 = std::max(r.y1, p.y);
    }
};

void AppendPoint(std::string& out, fz_point p) { AppendFixedList(out, 3, p.x, p.y); }

void MoveTo(std::string& out, fz_point p) {
    AppendPoint(out, p);
    out += "m\n";
}

void LineTo(std::string& out, fz_point p) {
    AppendPoint(out, p);
    out += "l\n";
}

void CurveTo(std::string& out, fz_point a, fz_point b, fz_point c) {
    AppendPoint(out, a);
    AppendPoint(out, b);
    AppendPoint(out, c);
    out += "c\n";
}

// A direction too short to normalise becomes the x axis, so an ending on a line of no length still
// has a defined orientation.
fz_point UnitOrX(fz_point d) {
    const double length = Length(d);
    return length < kTiny ? fz_point{1, 0} : Scale(d, 1 / length);
}

// Draws a stroke between two points at distance w / 2 from p. The two angles are half a turn apart
// for both callers, so the stroke passes through p. With w = 10, p at the origin and d along x,
// the butt runs from (0, 5) to (0, -5), and the slash leans at 60 degrees.
fz_rect TwoPointEnding(std::string& path, fz_point p, fz_point d, double w, double upAngle, double downAngle) {
    const fz_point g = Scale(UnitOrX(d), w / 2);
    const fz_point a = Add(p, Rotate(g, upAngle));
    const fz_point b = Add(p, Rotate(g, downAngle));
    MoveTo(path, a);
    LineTo(path, b);
    Bounds bounds;
    bounds.Add(a);
    bounds.Add(b);
    return bounds.r;
}

fz_rect ArrowEnding(std::string& path, fz_point p, fz_point d, double w, bool reversed, bool open, bool oneLine) {
    // Points from the tip back into the line, or outwards when reversed; the wings lie 30 degrees
    // to either side of it. With w = 10, p at the origin and d along x, they are (-8.66, -5) and
    // (-8.66, 5).
    const fz_point b = Scale(UnitOrX(d), reversed ? w : -w);
    fz_point wingA = Add(p, Rotate(b, kPi / 6));
    fz_point wingB = Add(p, Rotate(b, -kPi / 6));
    if (open) {
        // This shift follows the page axes and does not turn with the line. In the example above
        // the wings move to (-8.46, -5.2) and (-8.46, 5.2).
        wingA = Add(wingA, {0.2f, -0.2f});
        wingB = Add(wingB, {0.2f, 0.2f});
    }
    AppendPoint(path, wingA);
    path += oneLine ? "m " : "m\n";
    AppendPoint(path, p);
    path += oneLine ? "l " : "l\n";
    AppendPoint(path, wingB);
    path += "l\n";
    Bounds bounds;
    bounds.Add(wingA);
    bounds.Add(p);
    bounds.Add(wingB);
    return bounds.r;
}

fz_rect SquareAround(fz_point p, double half) {
    return {static_cast<float>(p.x - half), static_cast<float>(p.y - half), static_cast<float>(p.x + half),
            static_cast<float>(p.y + half)};
}

}  // namespace

double DirectionAngle(fz_point v) {
    const double length = Length(v);
    if (length < kTiny)
        return 0;
    // The arc cosine alone covers 0 to pi, so the sign of y picks the lower half: (0, -1) gives
    // -pi / 2. The clamp keeps a quotient that rounding pushed past 1 from giving NaN.
    const double angle = std::acos(std::clamp(v.x / length, -1.0, 1.0));
    return v.y < 0 ? -angle : angle;
}

fz_rect AppendRotatedRectangle(std::string& path, const fz_rect& rect, double angle) {
    path.clear();
    if (rect.x0 >= rect.x1 || rect.y0 >= rect.y1)
        return {0, 0, 0, 0};
    const fz_point centre{(rect.x0 + rect.x1) / 2, (rect.y0 + rect.y1) / 2};
    // The first corner is repeated at the end, so the outline returns to its start without a
    // closing operator.
    const fz_point corners[5] = {
        {rect.x0, rect.y1}, {rect.x0, rect.y0}, {rect.x1, rect.y0}, {rect.x1, rect.y1}, {rect.x0, rect.y1}};
    Bounds bounds;
    for (int i = 0; i < 5; ++i) {
        const fz_point turned = TurnAbout(corners[i], centre, angle);
        bounds.Add(turned);
        if (i == 0)
            MoveTo(path, turned);
        else
            LineTo(path, turned);
    }
    return bounds.r;
}

fz_rect AppendRotatedEllipse(std::string& path, const fz_rect& rect, double angle) {
    path.clear();
    if (rect.x0 >= rect.x1 || rect.y0 >= rect.y1)
        return {0, 0, 0, 0};
    const float cx = (rect.x0 + rect.x1) / 2, cy = (rect.y0 + rect.y1) / 2;
    const float kx = static_cast<float>(kBezierKappa * (rect.x1 - rect.x0));
    const float ky = static_cast<float>(kBezierKappa * (rect.y1 - rect.y0));
    // Four curves of three points each after the start point, running clockwise from the left end
    // of the horizontal axis.
    const fz_point points[13] = {{rect.x0, cy},      {rect.x0, cy + ky}, {cx - kx, rect.y1}, {cx, rect.y1},
                                 {cx + kx, rect.y1}, {rect.x1, cy + ky}, {rect.x1, cy},      {rect.x1, cy - ky},
                                 {cx + kx, rect.y0}, {cx, rect.y0},      {cx - kx, rect.y0}, {rect.x0, cy - ky},
                                 {rect.x0, cy}};
    fz_point turned[13];
    Bounds bounds;
    for (int i = 0; i < 13; ++i) {
        turned[i] = TurnAbout(points[i], {cx, cy}, angle);
        // The control points count too. Unturned they stay within the rectangle, but for a turned
        // ellipse the result can be larger than the curve itself.
        bounds.Add(turned[i]);
    }
    MoveTo(path, turned[0]);
    for (int i = 1; i < 13; i += 3)
        CurveTo(path, turned[i], turned[i + 1], turned[i + 2]);
    return bounds.r;
}

// Splits the arc at the multiples of pi / 2 so that no curve spans more than a quarter. From pi /
// 4 to pi it writes two curves, meeting at pi / 2. When a1 is below a0 the arc runs clockwise.
// Without moveTo the path must already stand at the start point, because the first curve begins at
// the current point.
fz_rect AppendEllipticArc(std::string& path, const fz_rect& rect, double a0, double a1, bool moveTo) {
    path.clear();
    if (rect.x0 >= rect.x1 || rect.y0 >= rect.y1 || std::fabs(a1 - a0) <= kTiny)
        return {0, 0, 0, 0};
    const double cx = (rect.x0 + rect.x1) / 2, cy = (rect.y0 + rect.y1) / 2;
    const double rx = std::fabs(rect.x1 - rect.x0) / 2, ry = std::fabs(rect.y1 - rect.y0) / 2;
    auto at = [&](double a) {
        return fz_point{static_cast<float>(cx + rx * std::cos(a)), static_cast<float>(cy + ry * std::sin(a))};
    };
    Bounds bounds;
    const fz_point start = at(a0);
    bounds.Add(start);
    if (moveTo)
        MoveTo(path, start);
    const double direction = a1 >= a0 ? 1 : -1;
    const double quarter = kPi / 2;
    // Going up, the first cut lies strictly beyond a0. Going down, it can equal a0 when that is
    // itself a multiple, and the first segment then has zero length.
    double cut = direction > 0 ? (std::floor(a0 / quarter) + 1) * quarter : std::floor(a0 / quarter) * quarter;
    double from = a0;
    bool last = false;
    while (!last) {
        double to = cut;
        if ((direction > 0 && to >= a1) || (direction < 0 && to <= a1)) {
            to = a1;
            last = true;
        }
        const double h = rx * std::cos(from), g = ry * std::sin(from);
        const double f = rx * std::cos(to), e = ry * std::sin(to);
        // Solves for the point where the tangents at both ends meet, relative to the centre. For a
        // unit circle from 0 to pi / 2, h = 1, g = 0, f = 0 and e = 1, so det = 1, the tangents
        // meet at (1, 1) and the first control point is (1, 0.552).
        const double det = e * h - f * g;
        const fz_point p0 = at(from), p3 = at(to);
        fz_point c1 = p0, c2 = p3;
        // A segment of zero length has no tangent intersection: it stays a point.
        if (std::fabs(det) > 1e-12) {
            const fz_point t{static_cast<float>(cx + rx * rx * (e - g) / det),
                             static_cast<float>(cy + ry * ry * (h - f) / det)};
            c1 = Add(p0, Scale(Sub(t, p0), kArcKappa));
            c2 = Add(p3, Scale(Sub(t, p3), kArcKappa));
        }
        CurveTo(path, c1, c2, p3);
        bounds.Add(c1);
        bounds.Add(c2);
        bounds.Add(p3);
        from = to;
        cut += direction * quarter;
    }
    return bounds.r;
}

// For the arrows this is what tells closed from open: the reversed open and reversed closed arrows
// write the same three points, and only the closing differs.
bool IsClosedEnding(int ending) {
    return ending == kEndingSquare || ending == kEndingCircle || ending == kEndingDiamond ||
           ending == kEndingClosedArrow || ending == kEndingRClosedArrow;
}

fz_rect AppendLineEnding(std::string& path, int ending, fz_point p, fz_point d, double w, double radius) {
    // The arrow and two-point helpers only append, so the path has to be emptied here for them.
    path.clear();
    switch (ending) {
    case kEndingSquare: return AppendRotatedRectangle(path, SquareAround(p, w / 2), DirectionAngle(d));
    case kEndingCircle: return AppendRotatedEllipse(path, SquareAround(p, radius), 0);
    // The diamond is the square ending turned by a further 45 degrees.
    case kEndingDiamond: return AppendRotatedRectangle(path, SquareAround(p, w / 2), DirectionAngle(d) + kPi / 4);
    case kEndingOpenArrow: return ArrowEnding(path, p, d, w, false, true, false);
    case kEndingClosedArrow: return ArrowEnding(path, p, d, w, false, false, false);
    case kEndingButt: return TwoPointEnding(path, p, d, w, kPi / 2, -kPi / 2);
    case kEndingROpenArrow: return ArrowEnding(path, p, d, w, true, false, true);
    case kEndingRClosedArrow: return ArrowEnding(path, p, d, w, true, false, false);
    case kEndingSlash: return TwoPointEnding(path, p, d, w, kPi / 3, -2 * kPi / 3);
    default: return {0, 0, 0, 0};
    }
}

// Spaces the bump centres evenly along the outline and joins arcs of equal circles around them.
// The arcs run counterclockwise, so the bumps bulge outwards only when the vertices are in
// counterclockwise order; in clockwise order they face inwards. With fewer than two vertices or
// two bumps nothing is written and bumps keeps its value.
fz_rect BuildCloudyBorderPath(std::string& path, const Points& v, int& bumps) {
    path.clear();
    const int n = static_cast<int>(v.size());
    if (n <= 1 || bumps <= 1)
        return {0, 0, 0, 0};
    Bounds bounds;
    for (const fz_point& p : v)
        bounds.Add(p);
    double perimeter = 0;
    // The modulo brings in the edge from the last vertex back to the first.
    for (int k = 1; k <= n; ++k)
        perimeter += Length(Sub(v[k % n], v[k - 1]));
    const int count = bumps;
    const double step = perimeter / count;
    Points samples;
    int edge = 0;  // from v[edge] to v[edge + 1]
    double walkedToStart = 0;
    double distance = 0;
    for (int i = 0; i < count; ++i, distance += step) {
        const double edgeLength = Length(Sub(v[(edge + 1) % n], v[edge % n]));
        // A sample exactly on a vertex still belongs to the edge that ends there. On a square of
        // side 10 with 8 bumps the step is 5: the sample at 10 is the end of the first edge, and
        // the one at 15 moves on to the second.
        if (distance > walkedToStart + edgeLength) {
            walkedToStart += edgeLength;
            ++edge;
        }
        const fz_point a = v[edge % n];
        const fz_point vector = Sub(v[(edge + 1) % n], a);
        const double length = Length(vector);
        const fz_point unit = length > 0 ? Scale(vector, 1 / length) : vector;
        samples.push_back(Add(a, Scale(unit, distance - walkedToStart)));
    }
    bumps = count;
    double dmax = 0;
    for (int i = 0; i < count; ++i)
        dmax = std::max(dmax, Length(Sub(samples[(i + 1) % count], samples[i])));
    // Taken from the widest gap between neighbours, so that circles of one size reach each other
    // all the way round.
    const double radius = kBumpRadiusFactor * dmax;
    auto circle = [&](fz_point c) {
        return fz_rect{static_cast<float>(c.x - radius), static_cast<float>(c.y - radius),
                       static_cast<float>(c.x + radius), static_cast<float>(c.y + radius)};
    };
    // The angle at a centre between the line to its neighbour and the point where the two circles
    // cross. For a chord of 5 and a radius of 3.125 it is acos(0.8), about 36.9 degrees.
    auto halfChordAngle = [&](double chord) { return std::acos(std::clamp(chord / (2 * radius), -1.0, 1.0)); };
    std::string arc;
    // Starts from the vertices' bounds, so the answer covers them as well as the bumps.
    fz_rect result = bounds.r;
    for (int i = 0; i < count; ++i) {
        const fz_point c = samples[i];
        const fz_point prev = samples[(i + count - 1) % count];
        const fz_point next = samples[(i + 1) % count];
        // The bump starts 20 degrees before its crossing with the previous circle, where the
        // previous hook stopped, and ends at the crossing with the next. On a straight edge
        // running right, with the numbers above, it goes from 196.9 to 323.1 degrees, through the
        // lowest point.
        const double start = DirectionAngle(Sub(prev, c)) + halfChordAngle(Length(Sub(prev, c))) - kHookAngle;
        double end = DirectionAngle(Sub(next, c)) - halfChordAngle(Length(Sub(next, c)));
        // Keeps the arc counterclockwise: in that example the end comes out as -36.9 degrees and
        // needs a full turn added.
        if (start > end)
            end += 2 * kPi;
        const fz_rect bump = AppendEllipticArc(arc, circle(c), start, end, i == 0);
        path += arc;
        result = United(result, bump);
        // The same crossing seen from the next centre. The hook runs back 20 degrees along the
        // next circle and stops where the next bump starts, so only the first bump needs a move.
        // The last hook ends at the very first point and closes the outline.
        const double gamma = DirectionAngle(Sub(c, next)) + halfChordAngle(Length(Sub(c, next)));
        AppendEllipticArc(arc, circle(next), gamma, gamma - kHookAngle, false);
        path += arc;
    }
    return result;
}

// Counts the edges met by a ray from p to the right; an odd number means inside. For (5, 5) in a
// square from (0, 0) to (10, 10) only the right edge counts. On that square's border, points of
// the right and bottom edges are inside, those of the left and top edges outside, except where
// they meet at a corner.
bool IsPointInPolygon(const Points& v, fz_point p) {
    const size_t n = v.size();
    if (n <= 2)
        return false;
    int crossings = 0;
    for (size_t i = 0; i < n; ++i) {
        fz_point a = v[i], b = v[(i + 1) % n];
        if (a.y < b.y)
            std::swap(a, b);  // a has the larger y
        if (std::fabs(b.x - a.x) < kTiny && std::fabs(b.y - a.y) < kTiny)
            continue;
        // The height of the edge's line at p.x. A nearly vertical edge has no usable slope and
        // takes a huge value instead.
        const double yl = std::fabs(b.x - a.x) < kTiny ? DBL_MAX : a.y + (p.x - a.x) * (b.y - a.y) / (b.x - a.x);
        if ((p.y > a.y && p.y > b.y) || (p.y < a.y && p.y < b.y) || (p.x > a.x && p.x > b.x))
            continue;
        // Both cases mean that p lies to the right of a slanting edge, which the ray therefore
        // misses.
        if ((p.y > yl && b.x > a.x) || (p.y < yl && b.x < a.x))
            continue;
        // The upper end does not count, so a vertex shared by an edge above and one below is
        // counted once, and a horizontal edge not at all.
        if (p.y != a.y)
            ++crossings;
    }
    return crossings % 2 == 1;
}

double DistanceToLine(fz_point p, fz_point a, fz_point b) {
    if (Length(Sub(b, a)) <= kTiny)
        return Length(Sub(p, a));
    // A vertical line has no slope to divide by, so the distance is purely horizontal.
    if (std::fabs(a.x - b.x) <= kTiny)
        return std::fabs(p.x - a.x);
    const double h = (a.y - b.y) / static_cast<double>(a.x - b.x);
    // Uses the line as y = h * x + c, where the first quotient is c. For a line through (0, 0) and
    // (10, 10) and p at (10, 0), h = 1 and c = 0, which gives 10 / sqrt(2), about 7.07.
    return std::fabs((b.y * static_cast<double>(a.x) - a.y * static_cast<double>(b.x)) / (a.x - b.x) + h * p.x - p.y) /
           std::sqrt(h * h + 1);
}

bool HitTestSegment(fz_point a, fz_point b, double t, fz_point p) {
    // The box cuts the endless line down to the segment. It has square corners: with t = 2 and a
    // horizontal segment ending at (10, 0), the point (12, 1) still hits. Normalising comes first
    // because a segment may run in any direction, and growing needs ordered corners.
    const fz_rect box = Grown(Normalized({a.x, a.y, b.x, b.y}), t, t);
    if (p.x < box.x0 || p.x > box.x1 || p.y < box.y0 || p.y > box.y1)
        return false;
    return DistanceToLine(p, a, b) <= t;
}

fz_rect Grown(const fz_rect& r, double dx, double dy) {
    return {static_cast<float>(r.x0 - dx), static_cast<float>(r.y0 - dy), static_cast<float>(r.x1 + dx),
            static_cast<float>(r.y1 + dy)};
}

fz_rect Normalized(const fz_rect& r) {
    return {std::min(r.x0, r.x1), std::min(r.y0, r.y1), std::max(r.x0, r.x1), std::max(r.y0, r.y1)};
}

fz_rect United(const fz_rect& a, const fz_rect& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

}  // namespace pdsdk::annot
