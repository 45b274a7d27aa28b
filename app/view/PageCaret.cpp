/*
 * Stores the caret's ends in page coordinates and converts them at each use, so the caret follows
 * the item's current mapping.
 */
#include "view/PageCaret.h"

#include <QPainter>
#include <QPolygon>

#include "view/PageViewItem.h"

void PageCaret::Show(PageViewItem* item, FloatPoint top, FloatPoint bottom) {
    item_ = item;
    top_ = top;
    bottom_ = bottom;
    visible_ = true;
}

void PageCaret::Draw(QPainter& painter) const {
    if (!visible_ || !item_)
        return;
    const IntPoint top = item_->PageToDevicePoint(top_);
    const IntPoint bottom = item_->PageToDevicePoint(bottom_);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(top.x, top.y, bottom.x, bottom.y);
    painter.restore();
}

// Does not look at visible_, so a caret just blinked off still yields the area to repaint. A line
// from (10, 20) to (10, 40) gives x 9 to 12 and y 19 to 42.
QRect PageCaret::Area() const {
    if (!item_)
        return {};
    const IntPoint top = item_->PageToDevicePoint(top_);
    const IntPoint bottom = item_->PageToDevicePoint(bottom_);
    const QPolygon outline({QPoint(top.x - 1, top.y - 1), QPoint(bottom.x - 1, bottom.y + 1),
                            QPoint(bottom.x + 1, bottom.y + 1), QPoint(top.x + 1, top.y - 1)});
    return outline.boundingRect().adjusted(0, 0, 1, 1);
}
