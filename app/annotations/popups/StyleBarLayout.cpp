/*
 * Computes the geometry of the style bars as plain functions that keep no state. LayoutBar
 * produces the rectangles that ItemAt and ItemRect search, and the colour panel functions share
 * ColorColumns, so height, painting and hit testing agree on the grid as long as they are given
 * the same panel width.
 */
#include "annotations/popups/StyleBarLayout.h"

#include <algorithm>

namespace style_bar {

namespace {

constexpr int kItemsLeft = 8;
constexpr int kItemTop = 6;
constexpr int kItemSize = 32;
constexpr int kItemGap = 2;
constexpr int kWideItemWidth = 66;
constexpr int kWideItemHeight = 30;
constexpr int kSeparatorBefore = 5;
constexpr int kSeparatorAfter = 4;
constexpr int kRightPadding = 6;
constexpr int kCellSize = 30;
constexpr int kCellPitch = 36;
constexpr int kCellsLeft = 10;
constexpr int kCellsTop = 28;
constexpr int kPanelPadding = 32;
constexpr int kMinColumns = 3;
constexpr int kPlacementGap = 10;
constexpr int kViewMargin = 4;

}  // namespace

// Ids 1, 0, 2 put the first item at x = 8, the separator at 47 and the second item at 51; the
// width is then 51 + 32 + 2 + 6 = 91.
BarLayout LayoutBar(const std::vector<int>& ids, int wideItem) {
    BarLayout layout;
    int x = kItemsLeft;
    for (const int id : ids) {
        if (id == kSeparator) {
            x += kSeparatorBefore;
            layout.separators.push_back(x);
            x += kSeparatorAfter;
            continue;
        }
        const bool wide = id == wideItem;
        const int width = wide ? kWideItemWidth : kItemSize;
        const int height = wide ? kWideItemHeight : kItemSize;
        // Centres the lower wide box on the square items: 6 + (32 - 30) / 2 = 7.
        const int top = kItemTop + (kItemSize - height) / 2;
        layout.items.push_back({id, QRect(x, top, width, height)});
        x += width + kItemGap;
    }
    layout.width = x + kRightPadding;
    return layout;
}

int ItemAt(const BarLayout& layout, QPoint point) {
    for (const BarItem& item : layout.items) {
        if (item.rect.contains(point))
            return item.id;
    }
    return -1;
}

QRect ItemRect(const BarLayout& layout, int id) {
    for (const BarItem& item : layout.items) {
        if (item.id == id)
            return item.rect;
    }
    return {};
}

int ColorPanelWidth(int barWidth) { return std::max(barWidth, kMinColorPanelWidth); }

// The last column needs no gap after it, hence the 6 added back; the 20 is a margin of 10 on both
// sides. A width of 210 gives 196 / 36 = 5 columns.
int ColorColumns(int panelWidth) { return std::max(kMinColumns, (panelWidth + 6 - 20) / kCellPitch); }

int ColorPanelHeight(int panelWidth, int cells) {
    const int columns = ColorColumns(panelWidth);
    // Rounds the rows up: 13 cells in 5 columns take 3 rows, so the height is 32 + 3 * 36 = 140.
    return kPanelPadding + kCellPitch * ((cells + columns - 1) / columns);
}

QRect ColorCellRect(int panelWidth, int index) {
    const int columns = ColorColumns(panelWidth);
    return QRect(kCellsLeft + kCellPitch * (index % columns), kPanelTop + kCellsTop + kCellPitch * (index / columns),
                 kCellSize, kCellSize);
}

// A point in the gap between two cells hits neither and gives -1.
int ColorCellAt(int panelWidth, int cells, QPoint point) {
    for (int i = 0; i < cells; ++i) {
        if (ColorCellRect(panelWidth, i).contains(point))
            return i;
    }
    return -1;
}

int SliderValue(int x, int left, int length, int full) {
    if (length <= 0)
        return -1;
    const double fraction = std::clamp(static_cast<double>(x - left) / length, 0.0, 1.0);
    return static_cast<int>(fraction * full + 0.5);
}

QPoint PlaceBar(const QRect& annotation, const QRect& client, QSize size) {
    const int w = size.width();
    const int h = size.height();
    // With a height of 44, an annotation top of 100 puts the bar at 46; a top of 50 would give -4,
    // so the bar goes below.
    int y = annotation.top() - kPlacementGap - h;
    if (y < kViewMargin)
        y = annotation.bottom() + 1 + kPlacementGap;
    int x = annotation.left() / 2 + (annotation.right() + 1) / 2 - w / 2;
    if (x < kViewMargin)
        x = kViewMargin;
    // QRect's right() is the last pixel inside, hence the + 1. This test comes after the left one,
    // so the right margin wins in a view too narrow for both.
    if (x + w > client.right() + 1 - kViewMargin)
        x = client.right() + 1 - kViewMargin - w;
    if (y + h > client.bottom() + 1 - kViewMargin)
        y = client.bottom() + 1 - kViewMargin - h;
    // Never above the view, over the tool strip, even for an annotation scrolled out above it.
    return QPoint(x, std::max(y, client.top() + kViewMargin));
}

}  // namespace style_bar
