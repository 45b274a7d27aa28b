/*
 * Reads and edits ink annotations through /InkList, an array of strokes that are each a flat array
 * of x, y numbers. The dictionary is the only store: readers parse it on each call, and nothing is
 * cached here. Methods that change strokes write the dictionary first and update the appearance
 * afterwards, so that the drawing follows the stored points.
 */
#include "implementation/annotations/ink_annot.h"

#include "annotations/annot_types.h"
#include "annotations/dict_access.h"
#include "annotations/ink_strokes.h"
#include "implementation/annotations/point_list.h"

using namespace pdsdk::annot;

namespace {

// fz_rect takes x0, y0, x1, y1; y grows upwards on a PDF page, so bottom becomes y0 and top y1.
fz_rect ToRect(const PageRect& r) { return fz_rect{r.left, r.bottom, r.right, r.top}; }

// Stroke i of /InkList as stored (null when i is out of range or no array).
pdf_obj* StrokeAt(pdf_obj* dict, int i) {
    pdf_obj* list = Get(dict, "InkList");
    if (i < 0 || i >= Length(list))
        return nullptr;
    pdf_obj* stroke = Item(list, i);
    return IsArray(stroke) ? stroke : nullptr;
}

}  // namespace

PageRect InkAnnot::GetRect() {
    if (!Dict())
        return AnnotImpl::GetRect();
    const fz_rect r = InkRect(Dict());
    return PageRect{r.x0, r.y0, r.x1, r.y1};
}

void InkAnnot::Move(float dx, float dy) {
    if (!Dict())
        return;
    MoveInk(Dict(), dx, dy);
    GenerateAppearance();
}

// Replaces all earlier strokes with a single one. The marker pen kind is written before the
// appearance is built, so it is already in the dictionary at that point.
int InkAnnot::SetPoints(FloatPoint** points, int count, int flag) {
    if (!Dict())
        return 0;
    if (flag == kSubKindMarkerPen)
        MarkSubKind(Dict(), kSubKindMarkerPen);
    WriteInkStrokes(Dict(), {ReadPointList(points, count)});
    GenerateAppearance();
    return 1;
}

// Adds up the numbers of all strokes at two per point: strokes of 6 and 4 numbers give 5 points.
int InkAnnot::GetPointCount() {
    pdf_obj* list = Get(Dict(), "InkList");
    int numbers = 0;
    for (int i = 0; i < Length(list); ++i)
        numbers += Length(Item(list, i));
    return numbers / 2;
}

// Joins all strokes into one run of points, so the breaks between them are lost. A last x without
// a y gets y 0: [1 2 3] gives (1, 2) and (3, 0). The result is 1 for success, not a count.
int InkAnnot::GetPoints(FloatPoint** points, int count) {
    pdf_obj* list = Get(Dict(), "InkList");
    if (!IsArray(list))
        return 0;
    std::vector<fz_point> all;
    for (int i = 0; i < Length(list); ++i) {
        const std::vector<double> numbers = Numbers(Item(list, i));
        for (size_t k = 0; k < numbers.size(); k += 2)
            all.push_back(fz_point{static_cast<float>(numbers[k]),
                                   static_cast<float>(k + 1 < numbers.size() ? numbers[k + 1] : 0)});
    }
    WritePointList(all, points, count);
    return 1;
}

void InkAnnot::GenerateAppearance() { BuildInkAppearance(Doc(), Dict()); }

// The appearance is rebuilt only when EraseInkPoints reports a change.
int InkAnnot::ErasePointsInRect(PageRect rect) {
    if (!Dict() || !EraseInkPoints(Dict(), ToRect(rect)))
        return 0;
    GenerateAppearance();
    return 1;
}

int InkAnnot::HasPointInRect(PageRect rect) { return Dict() && HasInkPointInRect(Dict(), ToRect(rect)) ? 1 : 0; }

void InkAnnot::ScaleToRect(PageRect rect) {
    if (Dict() && ScaleInkToRect(Dict(), ToRect(rect)))
        GenerateAppearance();
}

void InkAnnot::AddStroke(FloatPoint** points, int count) {
    if (!Dict())
        return;
    const std::vector<fz_point> stroke = ReadPointList(points, count);
    // With a list in place, just the new stroke is added to the existing appearance; the first
    // stroke has none to extend and needs a full build.
    if (IsArray(Get(Dict(), "InkList"))) {
        Strokes strokes = ReadInkStrokes(Dict());
        strokes.push_back(stroke);
        WriteInkStrokes(Dict(), strokes);
        AppendStrokeToAppearance(Doc(), Dict(), stroke);
    } else {
        WriteInkStrokes(Dict(), {stroke});
        GenerateAppearance();
    }
}

int InkAnnot::GetStrokeCount() { return Length(Get(Dict(), "InkList")); }

int InkAnnot::GetStrokePointCount(int stroke) { return Length(StrokeAt(Dict(), stroke)) / 2; }

// Returns how many numbers the stroke holds, not how many points: 6 numbers write 3 points and
// return 6. An x without a y is left out.
int InkAnnot::GetStrokePoints(int stroke, FloatPoint** points, int count) {
    pdf_obj* array = StrokeAt(Dict(), stroke);
    if (!array)
        return 0;
    const std::vector<double> numbers = Numbers(array);
    std::vector<fz_point> values;
    for (size_t k = 0; k + 1 < numbers.size(); k += 2)
        values.push_back(fz_point{static_cast<float>(numbers[k]), static_cast<float>(numbers[k + 1])});
    WritePointList(values, points, count);
    return static_cast<int>(numbers.size());
}

// Leaves the annotation unchanged: it turns the stored points of the stroke into curve pieces and
// adds them to the caller's list. The list is not emptied first.
int InkAnnot::SetStrokePoints(int stroke, IPDF_StrokePathList* points) {
    pdf_obj* array = StrokeAt(Dict(), stroke);
    if (!points || !array)
        return 0;
    const std::vector<double> numbers = Numbers(array);
    Points values;
    for (size_t k = 0; k + 1 < numbers.size(); k += 2)
        values.push_back(fz_point{static_cast<float>(numbers[k]), static_cast<float>(numbers[k + 1])});
    std::vector<StrokePathPoint> path;
    // content and unused are there because BuildStrokeCurves needs them; only path is used.
    std::string content;
    fz_rect unused{};
    BuildStrokeCurves(false, unused, values, content, &path);
    for (const StrokePathPoint& p : path)
        points->Add(p);
    return points->GetCount();
}

int InkAnnot::HitTest(float x, float y) { return HitTestInk(ShownDict(), x, y) ? 1 : 0; }
