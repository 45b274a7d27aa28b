// Drawing helpers of the control kit and the skinned dialogs: the soft rectangle shadow,
// the frame-edge touch-up, the caption close glyph and a rounded rectangle whose corners
// grow with it.
#pragma once

#include <QRect>

#include <cstdint>

class QPainter;
class QWidget;

// A six-pixel soft grey shadow around inner. Of outer only the left edge is used (it
// places the left corners). Rectangles have exclusive right and bottom edges.
void DrawRectShadow(QPainter& painter, const QRect& outer, const QRect& inner);
// The same shadow with its right band and right corners starting at the inner right edge.
void DrawTightRectShadow(QPainter& painter, int outerLeft, const QRect& inner);
// Touches up the left, bottom and right edges of a window with one-pixel bands of FBFBFB.
void DrawWindowBorder(const QWidget* window, QPainter& painter);
// The 8 x 8 close cross at (left + 9, top + 9); with hover a rounded plate under it.
void DrawCloseGlyph(QPainter& painter, const QRect& rect, bool hover);
// Corner radii (width / divisor / 2, height / divisor / 2), both the smaller one when they
// differ by more than 10; filled and/or stroked (dashed with dash).
void DrawProportionalRoundRect(QPainter& painter, float x, float y, float width, float height, float divisor,
                               uint32_t penColor, float penWidth, bool stroke, bool dash, bool fill,
                               uint32_t fillColor);
