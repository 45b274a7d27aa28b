// FocusFrame: the one look of keyboard focus on the owner-drawn controls: a 2-pixel line in
// the theme's accent just inside the control's (or item's) rectangle, with rounded corners.
#pragma once

#include <QRectF>

class QPainter;

namespace focus_frame {

inline constexpr qreal kWidth = 2.0;
inline constexpr qreal kDefaultRadius = 4.0;

// Draws the frame inside the rectangle; the painter's pen and brush are kept.
void Paint(QPainter& painter, const QRectF& rect, qreal radius = kDefaultRadius);

}  // namespace focus_frame
