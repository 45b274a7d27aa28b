/*
 * Maps the text box bar's items to panels, and panel widths to rectangles, slider values and hit
 * cells, keeping no state. An item goes through PanelOfItem and PanelSize to a panel width, which
 * most of the rectangle functions and PanelCellAt then take. The bar paints with the same
 * rectangles it tests the mouse against, so a change here moves the drawing and its hit area
 * together. Panel places count from kPanelTop, so they compare directly with a mouse point in the
 * bar's window.
 */
#include "annotations/popups/TextBoxBarLayout.h"

#include "annotations/popups/StyleKitPainting.h"
#include "annotations/tools/FreeTextStyle.h"

using namespace style_bar;

namespace textbox_bar {

namespace {

constexpr int kFontPanelWidth = 236;
// Must hold kVisibleFontRows rows: 24 + 8 * 30 = 264, which leaves 8 pixels below the last one.
constexpr int kFontPanelHeight = 272;
constexpr int kSizePanelWidth = 222;
constexpr int kSizePanelHeight = 160;
constexpr int kOpacityPanelWidth = 230;
constexpr int kOpacityPanelHeight = 114;
constexpr int kThicknessPanelWidth = 238;
constexpr int kThicknessPanelHeight = 86;
constexpr int kPresetPanelWidth = 150;
constexpr int kPresetPanelHeight = 238;
constexpr int kRowsTop = 24;
constexpr int kRowInset = 8;
constexpr int kFontRowHeight = 30;
constexpr int kPresetRowHeight = 26;
constexpr int kCellsLeft = 10;
constexpr int kSizeCellsTop = 26;
constexpr int kSizeColumns = 4;
// The pitch exceeds the cell size, leaving gaps of 6 pixels across and 4 down that belong to no
// cell. Four columns end at 10 + 3 * 52 + 46 = 212, 10 short of the size panel's right edge.
constexpr int kCellPitchX = 52;
constexpr int kCellPitchY = 32;
constexpr int kSizeCellWidth = 46;
constexpr int kSizeCellHeight = 28;
constexpr int kPresetCellsTop = 64;
constexpr int kPresetCellHeight = 26;
constexpr int kTrackGrab = 10;
constexpr int kTrackGrabLeft = 8;

}  // namespace

BarLayout LayoutFor(int intent) {
    std::vector<int> ids = {kTextColorItem, kFontItem, kSizeItem, kSeparator};
    if (intent != freetext_intent::kTypewriter)
        ids.insert(ids.end(), {kBorderItem, kBackgroundItem, kThicknessItem});
    ids.insert(ids.end(), {kOpacityItem, kSeparator, kDuplicateItem, kDeleteItem});
    return LayoutBar(ids, kSizeItem);
}

// No item leads to kThicknessPresetPanel; a press on the value box in the thickness panel opens
// it.
int PanelOfItem(int item) {
    switch (item) {
    case kTextColorItem: return kTextColorPanel;
    case kFontItem: return kFontPanel;
    case kSizeItem: return kSizePanel;
    case kBorderItem: return kBorderPanel;
    case kBackgroundItem: return kBackgroundPanel;
    case kThicknessItem: return kThicknessPanel;
    case kOpacityItem: return kOpacityPanel;
    default: return kNoPanel;
    }
}

int ColorCells(int panel) { return panel == kBackgroundPanel ? kFillCells : kStrokeCells; }

QSize PanelSize(int panel, int barWidth) {
    switch (panel) {
    case kTextColorPanel:
    case kBorderPanel:
    case kBackgroundPanel: {
        const int width = ColorPanelWidth(barWidth);
        return QSize(width, ColorPanelHeight(width, ColorCells(panel)));
    }
    case kFontPanel: return QSize(kFontPanelWidth, kFontPanelHeight);
    case kSizePanel: return QSize(kSizePanelWidth, kSizePanelHeight);
    case kOpacityPanel: return QSize(kOpacityPanelWidth, kOpacityPanelHeight);
    case kThicknessPanel: return QSize(kThicknessPanelWidth, kThicknessPanelHeight);
    case kThicknessPresetPanel: return QSize(kPresetPanelWidth, kPresetPanelHeight);
    // The zero size for kNoPanel lets the bar take the larger of its own and the panel's width
    // without a special case.
    default: return QSize(0, 0);
    }
}

// A QRect made from two points includes both, hence the - 1 on the right and bottom. Row 0 covers
// 24 to 53 below kPanelTop and row 1 starts at 54, so no point falls between rows.
QRect FontRowRect(int panelWidth, int row) {
    return QRect(QPoint(kRowInset, kPanelTop + kRowsTop + kFontRowHeight * row),
                 QPoint(panelWidth - kRowInset - 1, kPanelTop + kRowsTop + kFontRowHeight * (row + 1) - 1));
}

// Fills row by row: index 5 is column 1 of row 1, at x = 62 and 58 below kPanelTop.
QRect SizeCellRect(int index) {
    return QRect(kCellsLeft + kCellPitchX * (index % kSizeColumns),
                 kPanelTop + kSizeCellsTop + kCellPitchY * (index / kSizeColumns), kSizeCellWidth, kSizeCellHeight);
}

QRect OpacityPresetRect(int index) {
    return QRect(kCellsLeft + kCellPitchX * index, kPanelTop + kPresetCellsTop, kSizeCellWidth, kPresetCellHeight);
}

QRect ThicknessPresetRect(int panelWidth, int index) {
    return QRect(QPoint(kRowInset, kPanelTop + kRowsTop + kPresetRowHeight * index),
                 QPoint(panelWidth - kRowInset - 1, kPanelTop + kRowsTop + kPresetRowHeight * (index + 1) - 1));
}

QRect ThicknessValueBox(int panelWidth) {
    return QRect(QPoint(panelWidth - 90, kPanelTop + 24), QPoint(panelWidth - 10 - 1, kPanelTop + 54 - 1));
}

int OpacityTrackRight(int panelWidth) { return panelWidth - 52; }
int ThicknessTrackRight(int panelWidth) { return panelWidth - 96; }

// Reaches 4 pixels past both track ends, so the thumb can be caught at 0 and 100. It ends 56 below
// kPanelTop, clear of the presets that start at 64.
QRect OpacityTrackBand(int panelWidth) {
    return QRect(QPoint(kTrackGrabLeft, kOpacityTrackY - kTrackGrab),
                 QPoint(panelWidth - 48, kOpacityTrackY + kTrackGrab));
}

QRect ThicknessTrackBand(int panelWidth) {
    return QRect(QPoint(kTrackGrabLeft, kThicknessTrackY - kTrackGrab),
                 QPoint(panelWidth - 92, kThicknessTrackY + kTrackGrab));
}

int OpacityAt(int x, int panelWidth) {
    return SliderValue(x, kTrackLeft, OpacityTrackRight(panelWidth) - kTrackLeft, 100);
}

// At the panel's width of 238 the track runs from 12 to 142, so 130 pixels span 0 to
// kMaxThickness.
int ThicknessAt(int x, int panelWidth) {
    return SliderValue(x, kTrackLeft, ThicknessTrackRight(panelWidth) - kTrackLeft, kMaxThickness);
}

// Font rows are counted from the top visible one; the caller adds the scroll offset. The thickness
// slider panel has no cells and gives -1.
int PanelCellAt(int panel, int panelWidth, QPoint point) {
    auto first = [&](int count, auto rectOf) {
        for (int i = 0; i < count; ++i) {
            if (rectOf(i).contains(point))
                return i;
        }
        return -1;
    };
    switch (panel) {
    case kTextColorPanel:
    case kBorderPanel:
    case kBackgroundPanel: return ColorCellAt(panelWidth, ColorCells(panel), point);
    case kFontPanel: return first(kVisibleFontRows, [&](int i) { return FontRowRect(panelWidth, i); });
    case kSizePanel: return first(static_cast<int>(style_kit::kFontSizes.size()), SizeCellRect);
    case kOpacityPanel: return first(static_cast<int>(style_kit::kOpacityPresets.size()), OpacityPresetRect);
    case kThicknessPresetPanel:
        return first(static_cast<int>(style_kit::kBorderWidths.size()),
                     [&](int i) { return ThicknessPresetRect(panelWidth, i); });
    default: return -1;
    }
}

}  // namespace textbox_bar
