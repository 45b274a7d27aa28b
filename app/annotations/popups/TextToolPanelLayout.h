// TextToolPanelLayout: where everything of the text tool style panel lies and what a point of
// it hits. Text boxes and callouts have three colour rows (border, background, text), the
// typewriter only the text colour; below them the font and size boxes, the footer note, and
// the font or size list when one is open. Lengths are logical pixels.
#pragma once

#include <QPoint>
#include <QRect>

#include <vector>

namespace text_panel {

enum List : int { kNoList = 0, kFontList = 1, kSizeList = 2 };

constexpr int kHitNothing = 0;
constexpr int kHitPin = 1;
constexpr int kHitFontBox = 2;
constexpr int kHitSizeBox = 3;
constexpr int kHitPreview = 100;      // + row
constexpr int kHitColorCell = 1000;   // + 100 x row + cell
constexpr int kHitListCell = 100000;  // + cell

constexpr int kWidth = 336;
constexpr int kTitleHeight = 46;
constexpr int kVisibleFontRows = 8;
constexpr int kMaxFontScroll = 4;
constexpr int kSwatchStep = 64;

// The style change kind of each row, top to bottom.
std::vector<int> RowKinds(int intent);
// The colour cells of a row of that kind before its custom cell.
int SwatchCount(int kind);
int MaxSwatchOffset(int kind);

// The panel's height without a list, and with the list open.
int BaseHeight(int intent);
int Height(int intent, int list);

QRect PinRect();
QRect RowRect(int row);
QRect PreviewRect(int row);
QRect CustomCellRect(int row);
// The strip the expanded row's swatches show in, swatch j at the offset, and whether it lies
// wholly inside the strip.
QRect StripRect(int row);
QRect SwatchRect(int row, int index, int offset);
bool SwatchShown(int row, int index, int offset);
QRect FontBox(int intent);
QRect SizeBox(int intent);
QRect FooterRect(int intent);
QRect ListRect(int intent, int list);
QRect ListCellRect(int intent, int list, int cell);

// What the point hits; expandedRow is the row showing its swatches (-1 none).
int HitTest(int intent, int expandedRow, int offset, int list, QPoint point);

}  // namespace text_panel
