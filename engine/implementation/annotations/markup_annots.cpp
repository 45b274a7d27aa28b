/*
 * Stores and draws text markup and caret annotations. Highlights and underlines keep their points
 * in /QuadPoints, while a caret is set from two corner points and reads them back from its
 * rectangle. Each SetPoints writes the dictionary before it calls GenerateAppearance, which builds
 * the drawing from that dictionary.
 */
#include "implementation/annotations/markup_annots.h"

#include "annotations/annot_properties.h"
#include "annotations/annot_types.h"
#include "annotations/dict_access.h"
#include "annotations/markup_appearance.h"
#include "annotations/markup_geometry.h"
#include "implementation/annotations/point_list.h"

using namespace pdsdk::annot;

namespace {

// Pairs the numbers up and drops a last one without a partner: [10 20 30 40 50] gives (10, 20) and
// (30, 40).
std::vector<fz_point> QuadPointValues(pdf_obj* dict) {
    const std::vector<double> numbers = Numbers(Get(dict, "QuadPoints"));
    std::vector<fz_point> points;
    for (size_t i = 0; i + 1 < numbers.size(); i += 2)
        points.push_back(fz_point{static_cast<float>(numbers[i]), static_cast<float>(numbers[i + 1])});
    return points;
}

// Lower left corner first, then upper right.
std::vector<fz_point> RectCorners(pdf_obj* dict) {
    const Box b = ReadRectRaw(dict);
    return {fz_point{b.left, b.bottom}, fz_point{b.right, b.top}};
}

}  // namespace

// The area highlight kind is marked first, so it is in the dictionary when the appearance is
// built.
int HighlightAnnot::SetPoints(FloatPoint** points, int count, int flag) {
    if (!Dict())
        return 0;
    if (flag == kSubKindAreaHighlight)
        MarkSubKind(Dict(), kSubKindAreaHighlight);
    WriteQuadPoints(Dict(), ReadPointList(points, count));
    GenerateAppearance();
    return 1;
}

// Counts points, not quads: one quad of 8 numbers gives 4.
int HighlightAnnot::GetPointCount() { return Length(Get(Dict(), "QuadPoints")) / 2; }

int HighlightAnnot::GetPoints(FloatPoint** points, int count) {
    if (!IsArray(Get(Dict(), "QuadPoints")))
        return 0;
    WritePointList(QuadPointValues(Dict()), points, count);
    return 1;
}

void HighlightAnnot::GenerateAppearance() { BuildMarkupAppearance(Doc(), Dict(), GetType()); }

int HighlightAnnot::HitTest(float x, float y) { return HitTestQuadPoints(ShownDict(), GetType(), x, y) ? 1 : 0; }

// Without corners to report, both outputs stay as the caller left them. Either pointer may be null
// when that corner is not wanted.
void HighlightAnnot::GetCorners(FloatPoint* first, FloatPoint* second) {
    fz_point start{}, end{};
    if (!QuadCorners(Dict(), start, end))
        return;
    if (first)
        *first = FloatPoint{start.x, start.y};
    if (second)
        *second = FloatPoint{end.x, end.y};
}

// The flag is ignored, so no sub kind is marked here.
int UnderlineAnnot::SetPoints(FloatPoint** points, int count, int) {
    if (!Dict())
        return 0;
    WriteQuadPoints(Dict(), ReadPointList(points, count));
    GenerateAppearance();
    return 1;
}

// Needs two points, the opposite corners of the box; any further ones are ignored. With fewer,
// nothing is written.
int CaretAnnot::SetPoints(FloatPoint** points, int count, int) {
    const std::vector<fz_point> values = ReadPointList(points, count);
    if (!Dict() || values.size() < 2)
        return 0;
    WriteCaretBox(Dict(), values[0], values[1]);
    GenerateAppearance();
    return 1;
}

// Refuses a count below 2, since there are two corners to hand back.
int CaretAnnot::GetPoints(FloatPoint** points, int count) {
    if (!Dict() || count < 2)
        return 0;
    WritePointList(RectCorners(Dict()), points, count);
    return 1;
}

void CaretAnnot::GenerateAppearance() { BuildMarkupAppearance(Doc(), Dict(), kAnnotCaret); }

int CaretAnnot::HitTest(float x, float y) { return HitTestQuadPoints(ShownDict(), kAnnotCaret, x, y) ? 1 : 0; }
