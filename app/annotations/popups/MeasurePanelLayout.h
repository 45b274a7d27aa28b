// MeasurePanelLayout: where everything of the measurement tool style panel lies and what a
// point of it hits. The distance and perimeter panels have a border colour, a width and an
// opacity row; the area panel also a fill colour row. Lengths are logical pixels.
#pragma once

#include <QPoint>
#include <QRect>

#include <vector>

namespace measure_panel {

// The measurement kinds, each with its panel.
enum Kind : int { kDistance = 1, kPerimeter = 2, kArea = 3 };
// The rows, by their numbers in hit codes.
enum Row : int { kBorderRow = 1, kFillRow = 2, kWidthRow = 3, kOpacityRow = 4 };
// The preset list that may hang below the rows.
enum List : int { kNoList = 0, kWidthList = 1, kOpacityList = 2 };

// Hit codes.
constexpr int kHitNothing = 0;
constexpr int kHitPin = 1;
constexpr int kHitPreview = 100;     // + row
constexpr int kHitColorCell = 1000;  // + 100 x row + cell
constexpr int kHitTrack = 5000;      // + row
constexpr int kHitValueBox = 6000;   // + row
constexpr int kHitListRow = 7000;    // + entry

constexpr int kWidth = 336;
constexpr int kTitleHeight = 46;
constexpr int kTrackLeft = 44;
constexpr int kTrackRight = 246;
// The cell number of the custom colour after each colour table.
constexpr int kBorderCustomCell = 12;
constexpr int kFillCustomCell = 9;

std::vector<int> RowsOf(int kind);
int ListEntries(int list);
// The panel's height with the list, if any, open.
int Height(int kind, int list);

QRect PinRect();
// The row's band; empty when the kind has no such row.
QRect RowRect(int kind, int row);
// The colour preview of a collapsed colour row.
QRect PreviewRect(const QRect& row);
// Swatch j of an expanded colour row, and whether it lies wholly inside the strip.
QRect SwatchRect(const QRect& row, int index);
bool SwatchShown(const QRect& row, int index);
QRect CustomCellRect(const QRect& row);
// The band that a press on the slider of a row grabs, and the box of its value.
QRect TrackBand(const QRect& row);
QRect ValueBox(const QRect& row);
QRect ListRect(int kind, int list);
QRect ListRowRect(int kind, int list, int entry);

// What the point hits; expandedRow is the colour row that shows its swatches (-1 none).
int HitTest(int kind, int expandedRow, int list, QPoint point);
// The value of a slider position: the fraction of the track times full, rounded.
int SliderValue(int x, int full);

}  // namespace measure_panel
