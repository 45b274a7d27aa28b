/*
 * Colours, painting and pointer logic for frameless dialogs that draw their own close box. A
 * dialog passes its press, release and move events to CloseBoxTracker and acts on the returned
 * bool, closing or repainting; the tracker itself does neither.
 */
#include "dialogs/DialogLook.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include "ui/ThemeManager.h"

QColor ThemeColorOr(int slot, QRgb fallback) {
    const ThemeManager* theme = ThemeManager::PeekInstance();
    if (!theme || !theme->IsReady())
        return QColor::fromRgb(fallback);
    return QColor::fromRgba(theme->Color(slot));
}

void PaintCloseBox(QPainter& painter, const QRect& box, const QColor& fill, const QColor& cross, int inset) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(box), 3, 3);
    painter.fillPath(outline, fill);
    painter.setPen(QPen(fill, 1));
    painter.drawPath(outline);
    const QRectF inner = QRectF(box).adjusted(inset, inset, -inset, -inset);
    painter.setPen(QPen(cross, 2));
    painter.drawLine(inner.topLeft(), inner.bottomRight());
    painter.drawLine(inner.topRight(), inner.bottomLeft());
    painter.restore();
}

bool IsLoneAltPress(const QEvent* event) {
    // The type is checked first because only these key events make the cast below valid.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    return static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Alt;
}

bool CloseBoxTracker::Press(const QRect& box, QPoint at) {
    pressed_ = box.contains(at);
    return pressed_;
}

bool CloseBoxTracker::Release(const QRect& box, QPoint at) {
    const bool closes = pressed_ && box.contains(at);
    // Cleared even when the release misses the box, so one press can close the dialog at most
    // once.
    pressed_ = false;
    return closes;
}

bool CloseBoxTracker::Move(const QRect& box, QPoint at) {
    const bool hot = box.contains(at);
    if (hot == hot_)
        return false;
    hot_ = hot;
    return true;
}
