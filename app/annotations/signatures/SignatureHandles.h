// The grips of a placed hand signature: which part of its device rectangle a point is on
// (eight handles, the inside for moving, or nothing) and the rectangle a drag of a handle
// gives. Rectangles are left, top, right, bottom in client pixels, right and bottom outside.
#pragma once

#include <array>

#include "pdsdk_types.h"

namespace signature_handles {

enum Part : int {
    kOutside = -1,
    kTopLeft = 0,
    kTop = 1,
    kTopRight = 2,
    kRight = 3,
    kBottomRight = 4,
    kBottom = 5,
    kBottomLeft = 6,
    kLeft = 7,
    kInside = 8,
};

// The half side of a corner square and the width of the edge bands.
constexpr int kCornerHalf = 4;
constexpr int kEdgeBand = 12;

// The 8 x 8 squares on the corners: top-left, top-right, bottom-right, bottom-left.
std::array<IntRect, 4> CornerRects(const IntRect& rect);
Part HitTest(const IntRect& rect, IntPoint point);
// The rectangle after dragging the part to point; keepProportions (Shift) keeps the
// rectangle's proportions, the opposite corner or edge fixed. The result is normalised.
IntRect ResizeByHandle(const IntRect& rect, int part, IntPoint point, bool keepProportions);
IntRect Offset(const IntRect& rect, int dx, int dy);

}  // namespace signature_handles
