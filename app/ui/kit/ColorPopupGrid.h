// The cells of the colour popup and how the arrow keys move between them. Cell 0 is the
// "Transparency" bar (only when shown), cells 1 to 91 the swatches (numbered down each of 13
// columns of 7 rows: 12 hues, then greys), cell 92 the "Other Color..." bar.
#pragma once

#include <QRect>
#include <QRgb>

namespace color_grid {

inline constexpr int kTransparencyCell = 0;
inline constexpr int kFirstSwatch = 1;
inline constexpr int kLastSwatch = 91;
inline constexpr int kOtherColorCell = 92;
inline constexpr int kRows = 7;
inline constexpr int kColumns = 13;
inline constexpr int kCellSize = 18;
inline constexpr int kSwatchSize = 12;
inline constexpr int kBarHeight = 18;
inline constexpr int kWidth = 244;

// The swatch's colour (opaque RGB); cell 0 is white; other cells answer 0.
QRgb SwatchColor(int cell);

// Height of the popup with or without the "Transparency" bar.
int PopupHeight(bool showTransparency);
// The cell's hit rectangle and the swatch drawn inside it (client coordinates).
QRect CellRect(int cell, bool showTransparency);
QRect SwatchRect(int cell, bool showTransparency);
// The 12 x 12 sample square of a bar.
QRect SampleRect(int cell, bool showTransparency);
// The cell whose hit rectangle holds the point; -1 over a gap.
int CellAt(QPoint point, bool showTransparency);

// The cell preselected for a colour: the transparency bar when transparent, else the first
// swatch of that colour, else "Other Color...".
int PreselectedCell(QRgb color, bool transparent, bool showTransparency);

enum class Arrow { Left, Right, Up, Down };
// Where an arrow key moves the focus from a cell; the rows and columns wrap in reading order.
int MoveCell(int cell, Arrow arrow, bool showTransparency);

}  // namespace color_grid
