// The geometry of one annotation as a value: its rectangle and, for the types drawn from
// points, its points or strokes. Undo records keep it; resizing computes new rectangles.
#pragma once

#include <vector>

#include "pdsdk_types.h"

class IPDF_Annot;

struct AnnotGeometry {
    PageRect rect{0, 0, 0, 0};
    // Line end points, polygon and polyline vertices.
    std::vector<FloatPoint> points;
    // Ink strokes.
    std::vector<std::vector<FloatPoint>> strokes;
    // Text boxes: the box the text flows in, and the point a callout's line leads to.
    PageRect textRect{0, 0, 0, 0};
    bool hasCallout = false;
    FloatPoint callout{0, 0};
};

bool operator==(const AnnotGeometry& a, const AnnotGeometry& b);

AnnotGeometry CaptureGeometry(IPDF_Annot* annotation);
// Puts the geometry back and rebuilds the appearance.
void RestoreGeometry(IPDF_Annot* annotation, const AnnotGeometry& geometry);

// The points of a Line, Polygon or PolyLine annotation; empty for other types.
std::vector<FloatPoint> ReadPoints(IPDF_Annot* annotation);
// Replaces them; false when the annotation refused.
bool WritePoints(IPDF_Annot* annotation, const std::vector<FloatPoint>& points);

// The smallest width and height, in page units, a resize leaves a box.
constexpr float kMinimumBoxExtent = 4.0f;
// The smallest width and height of the text of a text box.
constexpr float kMinimumTextWidth = 12.0f;
constexpr float kMinimumTextHeight = 8.0f;

// The rectangle after dragging the grip (the box grip codes 2 to 9) by the page offset; the
// opposite edges stay, and no side shrinks below the minimum extent.
PageRect ResizeRect(const PageRect& rect, int grip, float dx, float dy, float minWidth = kMinimumBoxExtent,
                    float minHeight = kMinimumBoxExtent);
