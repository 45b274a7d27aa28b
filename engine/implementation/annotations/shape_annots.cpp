#include "implementation/annotations/shape_annots.h"

#include <algorithm>

#include "annotations/annot_properties.h"
#include "annotations/dict_access.h"
#include "annotations/line_appearance.h"
#include "annotations/shape_appearance.h"

using namespace pdsdk::annot;

namespace {

bool HasTwo(FloatPoint** points, int count) { return points && count >= 2 && points[0] && points[1]; }

void Write(FloatPoint* out, fz_point p) {
    if (out)
        *out = FloatPoint{p.x, p.y};
}

}  // namespace

int CPDSDK_LineAnnot::SetPoints(FloatPoint** points, int count, int) {
    if (!Dict() || !HasTwo(points, count))
        return 0;
    const FloatPoint a = *points[0], b = *points[1];
    WriteRect(Dict(), Box{a.x, a.y, b.x, b.y});
    SetLineStart(Dict(), {a.x, a.y});
    SetLineEnd(Dict(), {b.x, b.y});
    GenerateAppearance();
    return 1;
}

int CPDSDK_LineAnnot::GetPoints(FloatPoint** points, int count) {
    if (!Dict() || !HasTwo(points, count))
        return 0;
    Write(points[0], LineStart(Dict()));
    Write(points[1], LineEnd(Dict()));
    return 1;
}

void CPDSDK_LineAnnot::GenerateAppearance() { BuildLineAppearance(Doc(), Dict()); }
int CPDSDK_LineAnnot::HitTest(float x, float y) { return HitTestLine(ShownDict(), x, y) ? 1 : 0; }

void CPDSDK_LineAnnot::GetCorners(FloatPoint* first, FloatPoint* second) {
    if (!Dict())
        return;
    Write(first, LineStart(Dict()));
    Write(second, LineEnd(Dict()));
}

int CPDSDK_BoxShapeAnnot::SetPoints(FloatPoint** points, int count, int) {
    if (!Dict() || !HasTwo(points, count))
        return 0;
    const FloatPoint a = *points[0], b = *points[1];
    WriteRect(Dict(), Box{a.x, a.y, b.x, b.y}.Normalized());
    GenerateAppearance();
    return 1;
}

int CPDSDK_BoxShapeAnnot::GetPoints(FloatPoint** points, int count) {
    if (!Dict() || !HasTwo(points, count))
        return 0;
    pdf_obj* rect = Get(Dict(), "Rect");
    const bool valid = IsArray(rect) && Length(rect) == 4;
    const Box b = valid ? ReadRectRaw(Dict()) : Box{};
    Write(points[0], {b.left, b.bottom});
    Write(points[1], {b.right, b.top});
    return 1;
}

void CPDSDK_BoxShapeAnnot::GetCorners(FloatPoint* first, FloatPoint* second) {
    if (!Dict())
        return;
    const Box b = ReadRect(Dict());
    Write(first, {b.left, b.bottom});
    Write(second, {b.right, b.top});
}

void CPDSDK_RectAnnot::GenerateAppearance() { BuildShapeAppearance(Doc(), Dict(), ShapeKind::Square); }
int CPDSDK_RectAnnot::HitTest(float x, float y) { return HitTestSquare(ShownDict(), x, y) ? 1 : 0; }

void CPDSDK_CircleAnnot::GenerateAppearance() { BuildShapeAppearance(Doc(), Dict(), ShapeKind::Circle); }
int CPDSDK_CircleAnnot::HitTest(float x, float y) { return HitTestCircle(ShownDict(), x, y) ? 1 : 0; }

int CPDSDK_VertexShapeAnnot::SetPoints(FloatPoint** points, int count, int) {
    if (!Dict() || !points || count < 0)
        return 0;
    std::vector<double> numbers;
    for (int i = 0; i < count; ++i) {
        if (!points[i])
            return 0;
        numbers.push_back(points[i]->x);
        numbers.push_back(points[i]->y);
    }
    PutNumbers(Dict(), "Vertices", numbers);
    GenerateAppearance();
    return 1;
}

int CPDSDK_VertexShapeAnnot::GetPointCount() { return Length(Get(Dict(), "Vertices")) / 2; }

int CPDSDK_VertexShapeAnnot::GetPoints(FloatPoint** points, int count) {
    pdf_obj* vertices = Get(Dict(), "Vertices");
    if (!IsArray(vertices) || !points)
        return 0;
    const std::vector<double> numbers = Numbers(vertices);
    const int n = std::min<int>(count, static_cast<int>(numbers.size() / 2));
    for (int i = 0; i < n; ++i)
        if (points[i])
            *points[i] = FloatPoint{static_cast<float>(numbers[2 * i]), static_cast<float>(numbers[2 * i + 1])};
    return 1;
}

void CPDSDK_PolygonAnnot::GenerateAppearance() { BuildShapeAppearance(Doc(), Dict(), ShapeKind::Polygon); }
int CPDSDK_PolygonAnnot::HitTest(float x, float y) { return HitTestPolygon(ShownDict(), x, y) ? 1 : 0; }

void CPDSDK_PolylineAnnot::GenerateAppearance() { BuildPolylineAppearance(Doc(), Dict()); }
int CPDSDK_PolylineAnnot::HitTest(float x, float y) { return HitTestPolyline(ShownDict(), x, y) ? 1 : 0; }
