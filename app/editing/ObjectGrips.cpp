/*
 * Turns the frame of a picked page object into drag behaviour, keeping no state between calls.
 * PageBounds reads the object's rectangle in page space, where y grows upwards, and DeviceFrame
 * maps it to pixels, where y grows downwards. HitCode names the part under a device point, and
 * that code then steers Cursor and Resized. Hit testing therefore works in pixels, while resizing
 * takes page points and returns a page rectangle.
 */
#include "editing/ObjectGrips.h"

#include <algorithm>
#include <cmath>

#include "IPDF_PageObject.h"
#include "view/PageViewItem.h"

namespace object_grips {

namespace {

// The least width or height, in page units, that dragging a side leaves; it also marks bounds too
// thin to have a usable ratio.
constexpr float kSmallestSide = 1;

// A corner code satisfies one horizontal and one vertical test of these four, a side code just
// one, so Resized can treat each edge independently.
bool MovesLeft(Code code) { return code == kTopLeft || code == kLeft || code == kBottomLeft; }
bool MovesRight(Code code) { return code == kTopRight || code == kRight || code == kBottomRight; }
bool MovesTop(Code code) { return code == kTopLeft || code == kTop || code == kTopRight; }
bool MovesBottom(Code code) { return code == kBottomLeft || code == kBottom || code == kBottomRight; }

}  // namespace

FloatRect PageBounds(IPDF_PageObject& object) {
    PageRect r{};
    object.GetBounds(&r);
    return FloatRect{r.left, r.bottom, r.right, r.top};
}

// The corner points are inclusive, so right() and bottom() equal the mapped values. Normalizing
// puts the smaller coordinates at left and top, which the handle codes rely on.
QRect DeviceFrame(PageViewItem& item, const FloatRect& area) {
    const IntRect r = item.PageToDeviceRect(area);
    return QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom)).normalized();
}

QRect DeviceFrame(PageViewItem& item, IPDF_PageObject& object) { return DeviceFrame(item, PageBounds(object)); }

// Each square is centred on the frame's line. With a side of 8, a handle at x = 100 covers 96 to
// 103, so part of it lies outside the frame. Codes without a handle give a null rectangle.
QRect Handle(const QRect& frame, Code code) {
    const int midX = (frame.left() + frame.right()) / 2;
    const int midY = (frame.top() + frame.bottom()) / 2;
    QPoint centre;
    switch (code) {
    case kTopLeft: centre = frame.topLeft(); break;
    case kLeft: centre = QPoint(frame.left(), midY); break;
    case kBottomLeft: centre = frame.bottomLeft(); break;
    case kBottom: centre = QPoint(midX, frame.bottom()); break;
    case kBottomRight: centre = frame.bottomRight(); break;
    case kRight: centre = QPoint(frame.right(), midY); break;
    case kTopRight: centre = frame.topRight(); break;
    case kTop: centre = QPoint(midX, frame.top()); break;
    default: return QRect();
    }
    return QRect(centre.x() - kHandleSize / 2, centre.y() - kHandleSize / 2, kHandleSize, kHandleSize);
}

// Handles are tried in code order, so where the squares of a small frame overlap, the lower code
// wins. They come before the frame test because they stick out of it.
Code HitCode(const QRect& frame, QPoint point) {
    for (int code = kTopLeft; code <= kTop; ++code) {
        if (Handle(frame, static_cast<Code>(code)).contains(point))
            return static_cast<Code>(code);
    }
    if (!frame.contains(point))
        return kOutside;
    const QRect inner = frame.adjusted(kHandleSize, kHandleSize, -kHandleSize, -kHandleSize);
    if (inner.contains(point))
        return kMove;
    // The point is now in the band. For a frame from 0 to 99 the inner rectangle runs from 8 to
    // 91: (5, 30) gives kLeft, while (5, 5) misses the corner's square yet still gives kTopLeft.
    const bool left = point.x() < inner.left();
    const bool right = point.x() > inner.right();
    const bool top = point.y() < inner.top();
    const bool bottom = point.y() > inner.bottom();
    if (top)
        return left ? kTopLeft : right ? kTopRight : kTop;
    if (bottom)
        return left ? kBottomLeft : right ? kBottomRight : kBottom;
    return left ? kLeft : kRight;
}

// Wider than HitCode: a point 6 pixels left of the frame reaches it although HitCode returns
// kOutside, so a caller must expect that pair of answers.
bool Reaches(const QRect& frame, QPoint point) {
    return HitCode(frame, point) != kOutside ||
           frame.adjusted(-kHandleSize, -kHandleSize, kHandleSize, kHandleSize).contains(point);
}

// Applies the whole distance between the two points to the bounds given, so repeated calls during
// a drag need the bounds and start point from the press, not the previous result.
FloatRect Resized(const FloatRect& bounds, Code code, FloatPoint from, FloatPoint to, bool keepProportions) {
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    if (code == kMove)
        return FloatRect{bounds.left + dx, bounds.bottom + dy, bounds.right + dx, bounds.top + dy};
    FloatRect r = bounds;
    // Each moving edge stops one unit short of the opposite one. With sides at 100 and 200,
    // dragging the left one by 150 gives 199, not 250.
    if (MovesLeft(code))
        r.left = std::min(bounds.left + dx, bounds.right - kSmallestSide);
    if (MovesRight(code))
        r.right = std::max(bounds.right + dx, bounds.left + kSmallestSide);
    if (MovesTop(code))
        r.top = std::max(bounds.top + dy, bounds.bottom + kSmallestSide);
    if (MovesBottom(code))
        r.bottom = std::min(bounds.bottom + dy, bounds.top - kSmallestSide);
    const float width = bounds.right - bounds.left;
    const float height = bounds.top - bounds.bottom;
    // Bounds thinner than a unit are resized freely; a zero height would otherwise be a divisor
    // below.
    if (!keepProportions || width < kSmallestSide || height < kSmallestSide)
        return r;
    const float ratio = width / height;
    // The height leads here. Bounds 200 wide from 0 and 100 high, with the top dragged up by 50,
    // become 150 high and 300 wide, from -50 to 250.
    if (code == kTop || code == kBottom) {
        const float newWidth = (r.top - r.bottom) * ratio;
        const float middle = (bounds.left + bounds.right) / 2;
        r.left = middle - newWidth / 2;
        r.right = middle + newWidth / 2;
        return r;
    }
    // For sides and corners the width leads, so a corner drag ignores its vertical distance: 200
    // by 100 widened to 300 becomes 150 high, whatever dy was.
    const float newHeight = (r.right - r.left) / ratio;
    if (code == kLeft || code == kRight) {
        const float middle = (bounds.bottom + bounds.top) / 2;
        r.bottom = middle - newHeight / 2;
        r.top = middle + newHeight / 2;
    } else if (MovesTop(code)) {
        r.top = r.bottom + newHeight;
    } else {
        r.bottom = r.top - newHeight;
    }
    return r;
}

// Opposite handles share a shape because they drag along the same line.
Qt::CursorShape Cursor(Code code) {
    switch (code) {
    case kMove: return Qt::SizeAllCursor;
    case kTopLeft:
    case kBottomRight: return Qt::SizeFDiagCursor;
    case kBottomLeft:
    case kTopRight: return Qt::SizeBDiagCursor;
    case kLeft:
    case kRight: return Qt::SizeHorCursor;
    case kBottom:
    case kTop: return Qt::SizeVerCursor;
    default: return Qt::ArrowCursor;
    }
}

}  // namespace object_grips
