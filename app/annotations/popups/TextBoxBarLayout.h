// TextBoxBarLayout: where the items and the panels of the text box style bar lie. The bar has
// text colour, font and size, then (not for the typewriter) border colour, background colour
// and thickness, then opacity, duplicate and delete; each of the first seven opens a panel
// below the bar. Lengths are logical pixels; panel places are in bar pixels.
#pragma once

#include <QRect>
#include <QSize>

#include "annotations/popups/StyleBarLayout.h"

namespace textbox_bar {

enum Item : int {
    kTextColorItem = 1,
    kFontItem,
    kSizeItem,
    kBorderItem,
    kBackgroundItem,
    kThicknessItem,
    kOpacityItem,
    kDuplicateItem,
    kDeleteItem,
};
enum Panel : int {
    kNoPanel = 0,
    kTextColorPanel,
    kBorderPanel,
    kBackgroundPanel,
    kFontPanel,
    kSizePanel,
    kOpacityPanel,
    kThicknessPanel,
    kThicknessPresetPanel,
};
constexpr int kVisibleFontRows = 8;
constexpr int kMaxFontScroll = 4;
constexpr int kMaxThickness = 8;

style_bar::BarLayout LayoutFor(int intent);
// The panel an item opens; kNoPanel for the others.
int PanelOfItem(int item);
QSize PanelSize(int panel, int barWidth);
// The colour panels' cells (the custom cell last).
int ColorCells(int panel);

QRect FontRowRect(int panelWidth, int row);
QRect SizeCellRect(int index);
QRect OpacityPresetRect(int index);
QRect ThicknessPresetRect(int panelWidth, int index);
QRect ThicknessValueBox(int panelWidth);
// The bands a press on the opacity or thickness slider grabs.
QRect OpacityTrackBand(int panelWidth);
QRect ThicknessTrackBand(int panelWidth);
int OpacityAt(int x, int panelWidth);
int ThicknessAt(int x, int panelWidth);
// The track ends of the sliders and where their lines lie.
int OpacityTrackRight(int panelWidth);
int ThicknessTrackRight(int panelWidth);
constexpr int kTrackLeft = 12;
constexpr int kOpacityTrackY = style_bar::kPanelTop + 46;
constexpr int kThicknessTrackY = style_bar::kPanelTop + 42;

// The panel cell under the point (colour cell, font row, size cell, opacity preset or
// thickness preset); -1 none.
int PanelCellAt(int panel, int panelWidth, QPoint point);

}  // namespace textbox_bar
