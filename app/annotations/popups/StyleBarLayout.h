// StyleBarLayout: what the two floating style bars share in their geometry: the row of item
// buttons with separators, the colour panels hanging below the bar, the sliders' values and
// the bar's place over its annotation. Lengths are logical pixels.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

namespace style_bar {

constexpr int kBarHeight = 44;
// Where a panel below the bar starts.
constexpr int kPanelTop = kBarHeight + 8;
// An item id list entry that stands for a separator.
constexpr int kSeparator = 0;
// The colour panels' smallest width.
constexpr int kMinColorPanelWidth = 210;
// Colour cells: the stroke table with its custom cell, the fill table with its custom cell.
constexpr int kStrokeCells = 13;
constexpr int kFillCells = 10;

struct BarItem {
    int id;
    QRect rect;
};

struct BarLayout {
    std::vector<BarItem> items;
    std::vector<int> separators;
    int width = 0;
};

// Lays the items out in order from x = 8; the wide item (when one is named) is a value box
// 66 wide and 30 high, every other item 32 square.
BarLayout LayoutBar(const std::vector<int>& ids, int wideItem = -1);
// The id of the item under the point; -1 when none.
int ItemAt(const BarLayout& layout, QPoint point);
QRect ItemRect(const BarLayout& layout, int id);

// The colour panel's width for a bar of that width, its columns and its height.
int ColorPanelWidth(int barWidth);
int ColorColumns(int panelWidth);
int ColorPanelHeight(int panelWidth, int cells);
// Cell i of a colour panel, and the cell under the point (-1 none).
QRect ColorCellRect(int panelWidth, int index);
int ColorCellAt(int panelWidth, int cells, QPoint point);

// The value of a slider at x: the fraction of the track from left over length, clamped to
// 0..1, times full, rounded down after adding a half; -1 for a track without length.
int SliderValue(int x, int left, int length, int full);

// The top-left corner (view client pixels) of a bar of the size over the annotation's
// rectangle: 10 above it, or 10 below when it would leave the view's top, centred on it and
// kept 4 inside the view's sides and bottom.
QPoint PlaceBar(const QRect& annotation, const QRect& client, QSize size);

}  // namespace style_bar
