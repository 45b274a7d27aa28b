// The frame of a picked image or path: which handle or band of it lies under the pointer, the
// rectangle a drag of that handle gives, and the pointer shape shown over it.
#pragma once

#include <QRect>

#include <Qt>

#include "pdsdk_types.h"

class IPDF_PageObject;
class PageViewItem;

namespace object_grips {

// What a press on the frame grabs. The sides are as seen on the screen: top is the upper one.
enum Code : int {
    kOutside = 0,
    kMove = 1,
    kTopLeft = 2,
    kLeft = 3,
    kBottomLeft = 4,
    kBottom = 5,
    kBottomRight = 6,
    kRight = 7,
    kTopRight = 8,
    kTop = 9,
};

// The object's bounds on the page and in the page item's device pixels.
FloatRect PageBounds(IPDF_PageObject& object);
QRect DeviceFrame(PageViewItem& item, IPDF_PageObject& object);
QRect DeviceFrame(PageViewItem& item, const FloatRect& area);

// Side of a handle square, in pixels; the band inside the frame that resizes is as wide.
constexpr int kHandleSize = 8;

// The eight handle squares of the device rectangle, in the order of their codes kTopLeft..kTop.
QRect Handle(const QRect& frame, Code code);
// What the device point grabs of the frame: a handle first, then the band along the inside of
// the frame, then its middle; kOutside elsewhere, the points just outside the frame included.
Code HitCode(const QRect& frame, QPoint point);
// Whether a press at the point reaches the frame at all: inside it, on a handle, or within
// kHandleSize pixels outside it.
bool Reaches(const QRect& frame, QPoint point);
// The page rectangle the bounds become when the grabbed part is dragged from one page point to
// another. keepProportions keeps the ratio of width to height: a corner drag keeps the opposite
// corner, a side drag scales the other direction about the middle. Sides never cross: the
// result keeps at least a unit of width and height.
FloatRect Resized(const FloatRect& bounds, Code code, FloatPoint from, FloatPoint to, bool keepProportions);
// The pointer shape over the grabbed part.
Qt::CursorShape Cursor(Code code);

}  // namespace object_grips
