/*
 * Finds the drop place in one pass over the cells in index order, remembering the last visible
 * unselected cell that missed the pointer. The half of the hit cell decides between the place
 * after it and the place before it, and the indicator bar is laid along the matching edge. A pass
 * without a hit returns the default target, kNone.
 */
#include "panels/thumbnails/DropTarget.h"

namespace {

constexpr int kIndicatorThickness = 4;

}  // namespace

DropTarget ComputeDropTarget(const std::vector<ThumbnailCell>& cells, int columns, QPoint point) {
    DropTarget target;
    if (columns <= 0)
        return target;
    bool seenVisible = false;
    QRect previous;
    for (int k = 0; k < static_cast<int>(cells.size()); ++k) {
        const ThumbnailCell& item = cells[static_cast<std::size_t>(k)];
        if (item.selected)
            continue;
        if (!item.visible) {
            if (seenVisible)
                return target;
            continue;
        }
        seenVisible = true;
        const QRect c = item.cell;
        if (!c.contains(point)) {
            previous = c;
            continue;
        }
        const int t = kIndicatorThickness;
        if (columns == 1) {
            // For a cell with top 100 and height 80 the middle is 140, so y 141 drops after the
            // cell and y 140 before it.
            if (point.y() > c.top() + c.height() / 2) {
                target.indicator = QRect(QPoint(c.left(), c.bottom() - t + 1), QPoint(c.right(), c.bottom()));
                target.after = k;
            } else if (k == 0 || previous.isNull()) {
                target.indicator = QRect(c.left(), c.top() - t, c.width(), t);
                target.after = k == 0 ? DropTarget::kBeforeFirst : k - 1;
            } else {
                // The bar goes on the previous candidate's edge, so that one gap shows the same
                // bar from both sides.
                target.indicator = QRect(QPoint(previous.left(), previous.bottom() - t + 1), previous.bottomRight());
                target.after = k - 1;
            }
        } else {
            if (point.x() > c.left() + c.width() / 2) {
                target.indicator = QRect(QPoint(c.right() - t + 1, c.top()), c.bottomRight());
                target.after = k;
            } else if (k == 0 || previous.isNull()) {
                target.indicator = QRect(c.left() - t, c.top(), t, c.height());
                target.after = k == 0 ? DropTarget::kBeforeFirst : k - 1;
            } else {
                target.indicator = QRect(QPoint(previous.right() - t + 1, previous.top()), previous.bottomRight());
                target.after = k - 1;
            }
        }
        return target;
    }
    return target;
}
