/*
 * Draws closed and open shapes as content streams and decides whether a point hits them. Both
 * builders read the style and the vertices, start the content with the header, append path and
 * painting operators in page coordinates, and pass the result to FinishAppearance together with
 * the rectangle to store. The hit tests work from the dictionary, not from the drawn stream, so
 * they follow /Rect, /RD and /Vertices directly.
 */
#include "annotations/shape_appearance.h"

#include <cmath>

#include "IPDF_Annot.h"
#include "annotations/annot_properties.h"
#include "annotations/content_numbers.h"
#include "annotations/dict_access.h"
#include "annotations/shape_content.h"

namespace pdsdk::annot {

namespace {

constexpr int kCloudBumpsStrong = 8;
constexpr int kCloudBumps = 16;
constexpr int kStrongCloudIntensity = 2;
constexpr float kCircleHitMargin = 1.9636364f;  // 3 screen units

}  // namespace

void BuildShapeAppearance(pdf_document* doc, pdf_obj* dict, ShapeKind kind) {
    if (!dict)
        return;
    const ShapeStyle style = ShapeStyle::Of(dict);
    const float s = SizeBase(style.width);
    const Points vertices = ReadVertices(dict);
    // A cloud needs vertices to go around; a Square or Circle without them keeps its plain border.
    bool cloudy = IsCloudyBorder(dict) && vertices.size() > 1;
    std::string content = ContentHeader(dict, style, cloudy ? HeaderKind::CloudyShape : HeaderKind::Shape);
    fz_rect rect;
    if (cloudy) {
        // The intensity is cut to a whole number and counts as 1 when absent: 2 or 2.9 gives 8
        // bumps, 1 gives 16.
        const int intensity = static_cast<int>(NumberAt(Get(dict, "BE"), "I").value_or(1));
        int bumps = intensity == kStrongCloudIntensity ? kCloudBumpsStrong : kCloudBumps;
        std::string path;
        rect = Normalized(Grown(BuildCloudyBorderPath(path, vertices, bumps), s, s));
        content += path;
    } else {
        const fz_rect inner = RectLessRD(dict);
        // For a border of width 1, s is 0.6545 points and the inset 0.4364.
        const float inset = 2 * s / 3;
        const fz_rect shape = Normalized(Grown(inner, -inset, -inset));
        // Square and Circle keep their /Rect: the shape is drawn inside it less /RD, and
        // storing the smaller box would shrink the annotation at every rebuild.
        const Box stored = ReadRect(dict);
        rect = {stored.left, stored.bottom, stored.right, stored.top};
        if (kind == ShapeKind::Square) {
            AppendFixedList(content, 6, shape.x0, shape.y0, shape.x1 - shape.x0, shape.y1 - shape.y0);
            content += "re ";
        } else if (kind == ShapeKind::Circle) {
            content += BuildEllipsePath(shape);
        } else {
            // Unlike the other two kinds, a polygon replaces rect with the grown bounds of its
            // vertices; without vertices rect stays the stored /Rect.
            content += BuildPolygonPath(vertices, rect, s, s);
        }
    }
    // The ellipse path comes without a closing operator, while "re" and the polygon path close
    // themselves.
    if (kind == ShapeKind::Circle)
        content += "h\n";
    content += style.hasFill ? "B\n" : "S\n";
    // The label follows the painting operator because a text object may not stand between a path
    // and its painting.
    const bool measuring = kind == ShapeKind::Polygon && style.intent == kMeasureArea;
    if (measuring)
        AppendVertexMeasureLabel(kMeasureAreaKind, vertices, content, style.stroke);
    FinishAppearance(doc, dict, rect, content, measuring, style.opacity);
}

void BuildPolylineAppearance(pdf_document* doc, pdf_obj* dict) {
    const Points v = ReadVertices(dict);
    if (!dict || v.empty())
        return;
    const ShapeStyle style = ShapeStyle::Of(dict);
    const bool measuring = style.intent == kMeasurePerimeter;
    std::string content = ContentHeader(dict, style, HeaderKind::PolyLine);
    // Starts at the first vertex, since an all-zero box would pull the page origin into the
    // bounds.
    fz_rect bounds{v[0].x, v[0].y, v[0].x, v[0].y};
    for (size_t i = 0; i < v.size(); ++i) {
        AppendFixedList(content, 6, v[i].x, v[i].y);
        content += i == 0 ? "m\n" : "l\n";
        bounds = United(bounds, {v[i].x, v[i].y, v[i].x, v[i].y});
    }
    content += "S\n";
    const float e = EndingBase(style.width);
    fz_rect rect = Normalized(Grown(bounds, e, e));
    ApplyMinimumExtent(rect);
    const size_t n = v.size();
    // Each direction runs from the neighbouring vertex to the end: for (0,0) and (10,0) the start
    // points to (-10,0) and the end to (10,0). A single point has no neighbour and gets zero
    // directions.
    const OpenEnds ends = n == 1 ? OpenEnds{v[0], {0, 0}, v[0], {0, 0}}
                                 : OpenEnds{v[0],
                                            {v[0].x - v[1].x, v[0].y - v[1].y},
                                            v[n - 1],
                                            {v[n - 1].x - v[n - 2].x, v[n - 1].y - v[n - 2].y}};
    // Has to run before FinishAppearance, because the endings still enlarge rect.
    AppendEndings(dict, style, ends, measuring, content, rect);
    if (measuring)
        AppendVertexMeasureLabel(kMeasurePerimeterKind, v, content, style.stroke);
    FinishAppearance(doc, dict, rect, content, measuring, style.opacity);
}

// Width 1 gives 13 * 72 / 110 / 4, about 2.13 points; a width of 0 or less is treated the same.
double HitTolerance(int width) { return (width <= 0 ? 13.0 : width + 12.0) * 72 / 110 / 4; }

bool HitTestSquare(pdf_obj* dict, float x, float y) { return dict && ReadRect(dict).Contains(x, y); }

bool HitTestCircle(pdf_obj* dict, float x, float y) {
    if (!dict)
        return false;
    const fz_rect g = Grown(RectLessRD(dict), kCircleHitMargin, kCircleHitMargin);
    if (x < g.x0 || x > g.x1 || y < g.y0 || y > g.y1)
        return false;
    const double cx = (g.x0 + g.x1) / 2.0, cy = (g.y0 + g.y1) / 2.0;
    const double a = (g.x1 - g.x0) / 2.0, b = (g.y1 - g.y0) / 2.0;
    if (a <= 0 || b <= 0)
        return false;
    // Half the ellipse's height at x: with a = 10, b = 5 and x 6 away from the centre it is 4. The
    // max keeps rounding at the rim from giving a negative root.
    const double h = b * std::sqrt(std::max(0.0, 1 - (x - cx) * (x - cx) / (a * a)));
    return y >= cy - h && y <= cy + h;
}

namespace {

bool HitTestVertices(pdf_obj* dict, float x, float y, bool closed) {
    // A point outside /Rect misses even when it lies within the tolerance of an edge.
    if (!dict || !ReadRect(dict).Contains(x, y))
        return false;
    const Points v = ReadVertices(dict);
    if (v.empty())
        return false;
    const double t = HitTolerance(ReadBorderWidth(dict));
    const fz_point p{x, y};
    if (v.size() == 1)
        return std::hypot(x - v[0].x, y - v[0].y) <= t;
    // A closed figure has one more edge than an open one; with 4 vertices the last round, i = 4,
    // wraps to the edge from v[3] to v[0].
    const size_t edges = closed ? v.size() : v.size() - 1;
    for (size_t i = 1; i <= edges; ++i)
        if (HitTestSegment(v[i - 1], v[i % v.size()], t, p))
            return true;
    return closed && !Has(dict, "IC") && IsPointInPolygon(v, p);
}

}  // namespace

bool HitTestPolygon(pdf_obj* dict, float x, float y) { return HitTestVertices(dict, x, y, true); }
bool HitTestPolyline(pdf_obj* dict, float x, float y) { return HitTestVertices(dict, x, y, false); }

}  // namespace pdsdk::annot
