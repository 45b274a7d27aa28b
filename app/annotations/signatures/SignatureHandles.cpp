/*
 * Finds which grip of a device rectangle a point touches and works out the rectangle that dragging
 * the grip gives. HitTest returns a part number and ResizeByHandle takes one, so both rest on the
 * same numbering. Nothing is kept between calls: the results come only from the rectangle, point
 * and flags passed in.
 */
#include "annotations/signatures/SignatureHandles.h"

#include <cstddef>
#include <utility>

namespace signature_handles {

namespace {

// Left and top are inside, right and bottom are not, so two bands that share an edge never both
// claim a point. An inverted rectangle contains nothing.
bool Contains(const IntRect& rect, IntPoint point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

IntRect Square(int x, int y) { return {x - kCornerHalf, y - kCornerHalf, x + kCornerHalf, y + kCornerHalf}; }

int Round(float value) { return static_cast<int>(value + 0.5f); }

// A drag past the opposite edge crosses the sides over: left 120 with right 100 becomes 100 to
// 120.
IntRect Normalized(IntRect rect) {
    if (rect.left > rect.right)
        std::swap(rect.left, rect.right);
    if (rect.top > rect.bottom)
        std::swap(rect.top, rect.bottom);
    return rect;
}

}  // namespace

// The order matters to HitTest, which turns index i into part 2 * i, so index 2 is part 4,
// kBottomRight.
std::array<IntRect, 4> CornerRects(const IntRect& rect) {
    return {Square(rect.left, rect.top), Square(rect.right, rect.top), Square(rect.right, rect.bottom),
            Square(rect.left, rect.bottom)};
}

Part HitTest(const IntRect& rect, IntPoint point) {
    const auto corners = CornerRects(rect);
    int hit = -1;
    // The loop runs on after a hit, so where the squares of a tiny rectangle overlap the later
    // corner wins.
    for (size_t i = 0; i < corners.size(); ++i) {
        if (Contains(corners[i], point))
            hit = static_cast<int>(2 * i);
    }
    if (hit >= 0)
        return static_cast<Part>(hit);
    // At a width of 24 or less no column is left between the side bands: width 20 gives inner.left
    // 12 and inner.right 8, and the top, bottom and inside tests all fail.
    const IntRect inner{rect.left + kEdgeBand, rect.top + kEdgeBand, rect.right - kEdgeBand, rect.bottom - kEdgeBand};
    if (Contains({rect.left, inner.top, inner.left, inner.bottom}, point))
        return kLeft;
    if (Contains({inner.left, inner.bottom, inner.right, rect.bottom}, point))
        return kBottom;
    if (Contains({inner.right, inner.top, rect.right, inner.bottom}, point))
        return kRight;
    if (Contains({inner.left, rect.top, inner.right, inner.top}, point))
        return kTop;
    if (Contains(inner, point))
        return kInside;
    return kOutside;
}

IntRect Offset(const IntRect& rect, int dx, int dy) {
    return {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

IntRect ResizeByHandle(const IntRect& rect, int part, IntPoint point, bool keepProportions) {
    IntRect r = rect;
    const float w = static_cast<float>(rect.right - rect.left);
    const float h = static_cast<float>(rect.bottom - rect.top);
    const int px = point.x;
    const int py = point.y;
    // A rectangle without width or height has no proportions to keep and would divide by zero
    // below, so it is resized freely.
    if (!keepProportions || w == 0 || h == 0) {
        switch (part) {
        case kTopLeft:
            r.left = px;
            r.top = py;
            break;
        case kTop: r.top = py; break;
        case kTopRight:
            r.right = px;
            r.top = py;
            break;
        case kRight: r.right = px; break;
        case kBottomRight:
            r.right = px;
            r.bottom = py;
            break;
        case kBottom: r.bottom = py; break;
        case kBottomLeft:
            r.left = px;
            r.bottom = py;
            break;
        case kLeft: r.left = px; break;
        default: break;
        }
        return Normalized(r);
    }
    // Corner drags follow x alone. With 100 x 50 at the origin, the top-left corner dragged to x =
    // 10 gives 0.1, so top moves to 5 and 90 x 45 remains.
    const float dxw = static_cast<float>(px - rect.left) / w;
    switch (part) {
    case kTopLeft:
        r.top = rect.top + Round(dxw * h);
        r.left = px;
        break;
    case kTopRight:
        r.top = rect.bottom + Round(dxw * static_cast<float>(rect.top - rect.bottom));
        r.right = px;
        break;
    case kBottomRight:
        r.bottom = rect.top + Round(dxw * h);
        r.right = px;
        break;
    case kBottomLeft:
        r.bottom = rect.bottom + Round(dxw * static_cast<float>(rect.top - rect.bottom));
        r.left = px;
        break;
    case kTop:
    case kBottom:
        r.left = rect.left + Round(static_cast<float>(py - rect.top) / h * w);
        r.right = rect.left + Round(static_cast<float>(rect.bottom - py) / h * w);
        (part == kTop ? r.top : r.bottom) = py;
        break;
    case kRight:
    case kLeft:
        r.top = rect.bottom - Round(dxw * h);
        r.bottom = rect.top + Round(dxw * h);
        (part == kRight ? r.right : r.left) = px;
        break;
    default: break;
    }
    return Normalized(r);
}

}  // namespace signature_handles
