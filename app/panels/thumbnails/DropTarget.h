// Where dragged thumbnails land: the page after which they go, found from the cell under
// the pointer, and the bar that shows that place.
#pragma once

#include <QPoint>
#include <QRect>

#include <vector>

// One thumbnail as the drop search sees it, in index order.
struct ThumbnailCell {
    QRect cell;  // the page's cell with its label band, client coordinates
    bool visible = false;
    bool selected = false;
};

struct DropTarget {
    static constexpr int kNone = -2;
    static constexpr int kBeforeFirst = -1;
    // kNone, kBeforeFirst or the index of the page after which the pages go.
    int after = kNone;
    QRect indicator;  // empty with kNone
};

// Cells of selected pages are not targets; the search ends at the first invisible cell after
// a visible one. With one column the halves are upper and lower, else left and right.
DropTarget ComputeDropTarget(const std::vector<ThumbnailCell>& cells, int columns, QPoint point);
