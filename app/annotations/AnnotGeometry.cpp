/*
 * Reads an annotation's geometry into a plain value, compares two such values, writes one back,
 * and works out the rectangle a dragged grip leads to. The annotation's type decides what is
 * captured besides the rectangle: points for lines, polygons and polylines, strokes for ink, the
 * text box and callout for free text. Restoring picks its branch from the type or from the fields
 * that are filled, so a value belongs on an annotation of the type it was captured from.
 */
#include "annotations/AnnotGeometry.h"

#include <algorithm>

#include "IPDF_Annot.h"
#include "annotations/AnnotGrips.h"

namespace {

// Compares exactly, without a tolerance, so even a tiny shift counts as a change.
bool SamePoint(const FloatPoint& a, const FloatPoint& b) { return a.x == b.x && a.y == b.y; }

bool SamePoints(const std::vector<FloatPoint>& a, const std::vector<FloatPoint>& b) {
    // The sizes must be compared first, because this form of std::equal reads as many points from
    // b as a holds.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), SamePoint);
}

// The engine takes points as an array of pointers. These point into the vector itself and hold
// only while it is neither resized nor destroyed.
std::vector<FloatPoint*> Pointers(std::vector<FloatPoint>& points) {
    std::vector<FloatPoint*> pointers;
    pointers.reserve(points.size());
    for (FloatPoint& point : points)
        pointers.push_back(&point);
    return pointers;
}

bool DrawnFromPoints(int type) { return type == kAnnotLine || type == kAnnotPolygon || type == kAnnotPolyLine; }

std::vector<std::vector<FloatPoint>> ReadStrokes(IPDF_Annot* annotation) {
    std::vector<std::vector<FloatPoint>> strokes;
    const int count = annotation->GetStrokeCount();
    for (int stroke = 0; stroke < count; ++stroke) {
        std::vector<FloatPoint> points(static_cast<size_t>(std::max(annotation->GetStrokePointCount(stroke), 0)));
        std::vector<FloatPoint*> pointers = Pointers(points);
        if (!points.empty())
            annotation->GetStrokePoints(stroke, pointers.data(), static_cast<int>(points.size()));
        // A stroke without points is kept as an empty entry, so that positions here match the
        // engine's stroke numbers.
        strokes.push_back(std::move(points));
    }
    return strokes;
}

}  // namespace

bool operator==(const AnnotGeometry& a, const AnnotGeometry& b) {
    const auto sameRect = [](const PageRect& r, const PageRect& s) {
        return r.left == s.left && r.bottom == s.bottom && r.right == s.right && r.top == s.top;
    };
    // The callout point counts only when both have a callout; otherwise its value is ignored.
    return sameRect(a.rect, b.rect) && SamePoints(a.points, b.points) &&
           std::equal(a.strokes.begin(), a.strokes.end(), b.strokes.begin(), b.strokes.end(), SamePoints) &&
           sameRect(a.textRect, b.textRect) && a.hasCallout == b.hasCallout &&
           (!a.hasCallout || SamePoint(a.callout, b.callout));
}

std::vector<FloatPoint> ReadPoints(IPDF_Annot* annotation) {
    if (!annotation || !DrawnFromPoints(annotation->GetType()))
        return {};
    // A line has its two end points, so the engine is not asked for a count. A negative count is
    // treated as zero, and a failed read yields no points rather than unfilled ones.
    const int count = annotation->GetType() == kAnnotLine ? 2 : annotation->GetPointCount();
    std::vector<FloatPoint> points(static_cast<size_t>(std::max(count, 0)));
    std::vector<FloatPoint*> pointers = Pointers(points);
    if (points.empty() || !annotation->GetPoints(pointers.data(), count))
        return {};
    return points;
}

bool WritePoints(IPDF_Annot* annotation, const std::vector<FloatPoint>& points) {
    if (!annotation || points.empty())
        return false;
    // The engine wants pointers to mutable points, so it is given a copy and the caller's points
    // stay as they are.
    std::vector<FloatPoint> copy = points;
    std::vector<FloatPoint*> pointers = Pointers(copy);
    return annotation->SetPoints(pointers.data(), static_cast<int>(copy.size()), 0) != 0;
}

AnnotGeometry CaptureGeometry(IPDF_Annot* annotation) {
    AnnotGeometry geometry;
    if (!annotation)
        return geometry;
    geometry.rect = annotation->GetRect();
    geometry.points = ReadPoints(annotation);
    if (annotation->GetType() == kAnnotInk)
        geometry.strokes = ReadStrokes(annotation);
    if (annotation->GetType() == kAnnotFreeText) {
        // Without a text box of its own, the annotation's whole rectangle stands in for it.
        if (!annotation->GetTextRect(&geometry.textRect))
            geometry.textRect = geometry.rect;
        geometry.hasCallout = annotation->GetFreeTextIntent() == kFreeTextCallout &&
                              annotation->GetCalloutPoint(&geometry.callout.x, &geometry.callout.y) != 0;
    }
    return geometry;
}

void RestoreGeometry(IPDF_Annot* annotation, const AnnotGeometry& geometry) {
    if (!annotation)
        return;
    if (annotation->GetType() == kAnnotFreeText) {
        // The box follows its text and its callout line.
        if (geometry.hasCallout)
            annotation->SetCalloutPoint(geometry.callout.x, geometry.callout.y);
        annotation->SetTextRect(geometry.textRect);
        annotation->GenerateAppearance();
        // Leaves before SetRect below, which would set the outer box directly.
        return;
    }
    if (!geometry.points.empty()) {
        WritePoints(annotation, geometry.points);
    } else if (!geometry.strokes.empty()) {
        // The first stroke replaces every stroke; the others are added after it.
        for (size_t i = 0; i < geometry.strokes.size(); ++i) {
            std::vector<FloatPoint> points = geometry.strokes[i];
            std::vector<FloatPoint*> pointers = Pointers(points);
            const int count = static_cast<int>(points.size());
            if (i == 0)
                annotation->SetPoints(pointers.data(), count, 0);
            else
                annotation->AddStroke(pointers.data(), count);
        }
    }
    // Set after the points, so that the captured rectangle has the last word, and before the
    // appearance is generated from the restored values. Types without points or strokes are
    // restored by the rectangle alone.
    annotation->SetRect(geometry.rect);
    annotation->GenerateAppearance();
}

PageRect ResizeRect(const PageRect& rect, int grip, float dx, float dy, float minWidth, float minHeight) {
    PageRect r = rect;
    // A corner grip sets two of the four flags and a side grip one; an unknown grip sets none and
    // the rectangle comes back unchanged.
    const bool left = grip == kGripTopLeft || grip == kGripLeft || grip == kGripBottomLeft;
    const bool right = grip == kGripTopRight || grip == kGripRight || grip == kGripBottomRight;
    const bool bottom = grip == kGripBottomLeft || grip == kGripBottom || grip == kGripBottomRight;
    const bool top = grip == kGripTopLeft || grip == kGripTop || grip == kGripTopRight;
    // The dragged edge stops at the minimum size and the opposite edge stays put. With left 100,
    // right 200 and a minimum width of 20, a dx of 95 gives min(195, 180) = 180, so the rectangle
    // cannot flip over.
    if (left)
        r.left = std::min(rect.left + dx, rect.right - minWidth);
    if (right)
        r.right = std::max(rect.right + dx, rect.left + minWidth);
    if (bottom)
        r.bottom = std::min(rect.bottom + dy, rect.top - minHeight);
    if (top)
        r.top = std::max(rect.top + dy, rect.bottom + minHeight);
    return r;
}
