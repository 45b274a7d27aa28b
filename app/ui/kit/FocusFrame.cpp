/*
 * Strokes a rounded outline in the theme's accent colour and hands the painter back with its
 * earlier state.
 */
#include "ui/kit/FocusFrame.h"

#include <QPainter>

#include "ui/ThemeManager.h"
#include "ui/ThemeSlots.h"

namespace focus_frame {

void Paint(QPainter& painter, const QRectF& rect, qreal radius) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgba(ThemeManager::GetInstance()->Color(theme_slot::kAccent)), kWidth));
    painter.setBrush(Qt::NoBrush);
    // A pen straddles its path, so moving in by half its width, 1.0, keeps the line inside the
    // rectangle.
    const qreal inset = kWidth / 2;
    painter.drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), radius, radius);
    painter.restore();
}

}  // namespace focus_frame
