/*
 * Maps the interface's point arrays to the dictionary entries of lines, boxes and vertex shapes.
 * Each SetPoints checks its input, stores the geometry and then calls the subclass's
 * GenerateAppearance, which builds from the stored entries. Hit tests read the shown dictionary,
 * while edits go to Dict().
 */
#include "implementation/annotations/shape_annots.h"

#include <algorithm>

#include "annotations/annot_properties.h"
#include "annotations/dict_access.h"
#include "annotations/line_appearance.h"
#include "annotations/shape_appearance.h"

using namespace pdsdk::annot;

namespace {

// Checks the pointers as well as the count, because callers dereference both entries. Reading
// points back needs both too.
bool HasTwo(FloatPoint** points, int count) { return points && count >= 2 && points[0] && points[1]; }

void Write(FloatPoint* out, fz_point p) {
    if (out)
        *out = FloatPoint{p.x, p.y};
}

}  // namespace

int LineAnnot::SetPoints(FloatPoint** points, int count, int) {
    if (!Dict() || !HasTwo(points, count))
        return 0;
    const FloatPoint a = *points[0], b = *points[1];
    WriteRect(Dict(), Box{a.x, a.y, b.x, b.y});
    // The ends are stored separately because their order matters: GetPoints must return the same
    // first and second point, which a rectangle alone cannot tell.
    SetLineStart(Dict(), {a.x, a.y});
    SetLineEnd(Dict(), {b.x, b.y});
    GenerateAppearance();
    return 1;
}

int LineAnnot::GetPoints(FloatPoint** points, int count) {
    if (!Dict() || !HasTwo(points, count))
        return 0;
    Write(points[0], LineStart(Dict()));
    Write(points[1], LineEnd(Dict()));
    return 1;
}

void LineAnnot::GenerateAppearance() { BuildLineAppearance(Doc(), Dict()); }
int LineAnnot::HitTest(float x, float y) { return HitTestLine(ShownDict(), x, y) ? 1 : 0; }

void LineAnnot::GetCorners(FloatPoint* first, FloatPoint* second) {
    if (!Dict())
        return;
    // Write skips a null target, so a caller may ask for only one corner.
    Write(first, LineStart(Dict()));
    Write(second, LineEnd(Dict()));
}

int BoxShapeAnnot::SetPoints(FloatPoint** points, int count, int) {
    if (!Dict() || !HasTwo(points, count))
        return 0;
    const FloatPoint a = *points[0], b = *points[1];
    // Corners may be given in either order: (50,60) and (10,20) become left 10, bottom 20, right
    // 50, top 60.
    WriteRect(Dict(), Box{a.x, a.y, b.x, b.y}.Normalized());
    GenerateAppearance();
    return 1;
}

int BoxShapeAnnot::GetPoints(FloatPoint** points, int count) {
    if (!Dict() || !HasTwo(points, count))
        return 0;
    pdf_obj* rect = Get(Dict(), "Rect");
    // A missing or malformed /Rect yields the corners of a default Box, and the call still answers
    // 1.
    const bool valid = IsArray(rect) && Length(rect) == 4;
    const Box b = valid ? ReadRectRaw(Dict()) : Box{};
    Write(points[0], {b.left, b.bottom});
    Write(points[1], {b.right, b.top});
    return 1;
}

void BoxShapeAnnot::GetCorners(FloatPoint* first, FloatPoint* second) {
    if (!Dict())
        return;
    const Box b = ReadRect(Dict());
    Write(first, {b.left, b.bottom});
    Write(second, {b.right, b.top});
}

void RectAnnot::GenerateAppearance() { BuildShapeAppearance(Doc(), Dict(), ShapeKind::Square); }
int RectAnnot::HitTest(float x, float y) { return HitTestSquare(ShownDict(), x, y) ? 1 : 0; }

void CircleAnnot::GenerateAppearance() { BuildShapeAppearance(Doc(), Dict(), ShapeKind::Circle); }
int CircleAnnot::HitTest(float x, float y) { return HitTestCircle(ShownDict(), x, y) ? 1 : 0; }

int VertexShapeAnnot::SetPoints(FloatPoint** points, int count, int) {
    if (!Dict() || !points || count < 0)
        return 0;
    std::vector<double> numbers;
    for (int i = 0; i < count; ++i) {
        // Numbers are collected before anything is written, so a null entry leaves the old
        // /Vertices unchanged. ReadPointList would instead stop early and keep the points before
        // it.
        if (!points[i])
            return 0;
        numbers.push_back(points[i]->x);
        numbers.push_back(points[i]->y);
    }
    PutNumbers(Dict(), "Vertices", numbers);
    GenerateAppearance();
    return 1;
}

// Integer division ignores a coordinate without a partner: 7 numbers count as 3 points.
int VertexShapeAnnot::GetPointCount() { return Length(Get(Dict(), "Vertices")) / 2; }

int VertexShapeAnnot::GetPoints(FloatPoint** points, int count) {
    pdf_obj* vertices = Get(Dict(), "Vertices");
    if (!IsArray(vertices) || !points)
        return 0;
    const std::vector<double> numbers = Numbers(vertices);
    // Limits the copy to the caller's array: 5 stored points and a count of 2 fill 2 entries. The
    // result is 1 for success, not the number copied.
    const int n = std::min<int>(count, static_cast<int>(numbers.size() / 2));
    for (int i = 0; i < n; ++i)
        if (points[i])
            *points[i] = FloatPoint{static_cast<float>(numbers[2 * i]), static_cast<float>(numbers[2 * i + 1])};
    return 1;
}

void PolygonAnnot::GenerateAppearance() { BuildShapeAppearance(Doc(), Dict(), ShapeKind::Polygon); }
int PolygonAnnot::HitTest(float x, float y) { return HitTestPolygon(ShownDict(), x, y) ? 1 : 0; }

void PolylineAnnot::GenerateAppearance() { BuildPolylineAppearance(Doc(), Dict()); }
int PolylineAnnot::HitTest(float x, float y) { return HitTestPolyline(ShownDict(), x, y) ? 1 : 0; }
