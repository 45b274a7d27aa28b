/*
 * Draws a state's image centred in the host's rectangle and tells the host when a new state calls
 * for a repaint.
 */
#include "ui/StateImageCell.h"

#include <QPainter>

#include "ui/ThemeColor.h"

bool StateImageCell::SetItemStateValue(int newState) {
    if (newState == state)
        return false;
    state = newState;
    return true;
}

void StateImageCell::DrawStateImageCentered(QPainter& painter) const {
    if (!visible)
        return;
    const int index = state >= kNormal && state <= kDisabled ? state : kNormal;
    const QImage* image = images[static_cast<size_t>(index)];
    if (!image || image->isNull())
        return;
    painter.fillRect(rect, theme_color::ToQColor(background));
    // Centring uses the logical size: an image 64 pixels wide with device pixel ratio 2 counts as
    // 32.
    const QSize size = image->deviceIndependentSize().toSize();
    painter.drawImage(
        QPoint(rect.x() + (rect.width() - size.width()) / 2, rect.y() + (rect.height() - size.height()) / 2), *image);
}
