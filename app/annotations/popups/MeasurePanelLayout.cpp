/*
 * Computes the panel's geometry from fixed offsets, keeping no state. Rows stack downwards in the
 * order RowsOf gives, and an open list starts where the panel without a list would end. Hit
 * testing asks the same rectangle functions that give the layout, so a change to an offset moves
 * both together. A hit comes back as one number, a base code plus the row, cell or entry.
 */
#include "annotations/popups/MeasurePanelLayout.h"

#include <algorithm>

#include "annotations/popups/StyleKitPainting.h"

namespace measure_panel {

namespace {

constexpr int kRowsTop = 53;
constexpr int kRowHeight = 48;
constexpr int kRowLeft = 8;
// Exclusive: the last pixel column of a row is 327, hence the - 1 wherever a rectangle is built
// from its corners.
constexpr int kRowRight = 328;
constexpr int kBottomGap = 8;
constexpr int kListGap = 8;
constexpr int kListPadding = 38;
constexpr int kListRowHeight = 26;
constexpr int kListRowsTop = 6;
constexpr int kCell = 24;
constexpr int kCellInset = 12;
constexpr int kSwatchLeft = 42;
constexpr int kSwatchPitch = 32;
constexpr int kStripLeftInset = 38;
constexpr int kStripRightInset = 42;
constexpr int kPinInset = 8;
constexpr int kPinSize = 30;
constexpr int kTrackGrab = 10;
constexpr int kValueLeft = 256;
constexpr int kValueRight = 322;
constexpr int kValueHalfHeight = 15;

bool IsColorRow(int row) { return row == kBorderRow || row == kFillRow; }

// The custom cell's number doubles as the count of table colours, because those are numbered from
// 0 up to just before it.
int CellCount(int row) { return row == kBorderRow ? kBorderCustomCell : kFillCustomCell; }

}  // namespace

std::vector<int> RowsOf(int kind) {
    if (kind == kArea)
        return {kBorderRow, kFillRow, kWidthRow, kOpacityRow};
    return {kBorderRow, kWidthRow, kOpacityRow};
}

int ListEntries(int list) {
    if (list == kWidthList)
        return static_cast<int>(style_kit::kBorderWidths.size());
    if (list == kOpacityList)
        return static_cast<int>(style_kit::kOpacityPresets.size());
    return 0;
}

// A distance panel is 53 + 3 x 48 + 8 = 205 high and an area panel 253; a list of n entries adds
// 38 + 26n.
int Height(int kind, int list) {
    const int base = kRowsTop + kRowHeight * static_cast<int>(RowsOf(kind).size()) + kBottomGap;
    return list == kNoList ? base : base + kListPadding + kListRowHeight * ListEntries(list);
}

QRect PinRect() { return QRect(kWidth - kPinInset - kPinSize, kPinInset, kPinSize, kPinSize); }

QRect RowRect(int kind, int row) {
    const std::vector<int> rows = RowsOf(kind);
    const auto found = std::find(rows.begin(), rows.end(), row);
    if (found == rows.end())
        return QRect();
    const int position = static_cast<int>(found - rows.begin());
    // QRect includes both corners, so bands touch without overlapping: the first covers y 53 to
    // 100, the second 101 to 148.
    return QRect(QPoint(kRowLeft, kRowsTop + kRowHeight * position),
                 QPoint(kRowRight - 1, kRowsTop + kRowHeight * (position + 1) - 1));
}

QRect PreviewRect(const QRect& row) {
    // center() rounds down for an even height, and the + 1 makes up for it: in the band 53 to 100
    // the centre is 76 and the cell covers 65 to 88, leaving 12 pixels on either side.
    return QRect(row.right() + 1 - kCellInset - kCell, row.center().y() - kCell / 2 + 1, kCell, kCell);
}

QRect SwatchRect(const QRect& row, int index) {
    return QRect(row.left() + kSwatchLeft + kSwatchPitch * index, row.center().y() - kCell / 2 + 1, kCell, kCell);
}

bool SwatchShown(const QRect& row, int index) {
    const QRect swatch = SwatchRect(row, index);
    // The strip spans x 46 up to 286, exclusive. Swatch 6 ends before 266 and is shown; swatch 7
    // would end before 298 and is not.
    return swatch.left() >= row.left() + kStripLeftInset && swatch.right() + 1 <= row.right() + 1 - kStripRightInset;
}

// The same place as the preview; whether the row is expanded decides which of the two a point
// there means.
QRect CustomCellRect(const QRect& row) { return PreviewRect(row); }

QRect TrackBand(const QRect& row) {
    const int centre = row.top() + kRowHeight / 2;
    return QRect(QPoint(kTrackLeft, centre - kTrackGrab), QPoint(kTrackRight, centre + kTrackGrab));
}

QRect ValueBox(const QRect& row) {
    const int centre = row.top() + kRowHeight / 2;
    return QRect(QPoint(kValueLeft, centre - kValueHalfHeight), QPoint(kValueRight - 1, centre + kValueHalfHeight - 1));
}

QRect ListRect(int kind, int list) {
    if (list == kNoList)
        return QRect();
    // The closed panel's height is the list's top, so the list's own height is just what Height
    // adds for it.
    const int top = Height(kind, kNoList);
    return QRect(QPoint(kRowLeft, top), QPoint(kRowRight - 1, Height(kind, list) - 1));
}

QRect ListRowRect(int kind, int list, int entry) {
    const QRect box = ListRect(kind, list);
    return QRect(kRowLeft, box.top() + kListRowsTop + kListRowHeight * entry, kRowRight - kRowLeft, kListRowHeight);
}

int HitTest(int kind, int expandedRow, int list, QPoint point) {
    if (PinRect().contains(point))
        return kHitPin;
    for (int entry = 0; entry < ListEntries(list); ++entry) {
        if (ListRowRect(kind, list, entry).contains(point))
            return kHitListRow + entry;
    }
    for (const int row : RowsOf(kind)) {
        const QRect band = RowRect(kind, row);
        if (!band.contains(point))
            continue;
        if (IsColorRow(row)) {
            if (row != expandedRow)
                return PreviewRect(band).contains(point) ? kHitPreview + row : kHitNothing;
            // Each row has a block of 100 codes, more than its cells need: border cell 3 is 1103
            // and the custom fill cell is 1209.
            if (CustomCellRect(band).contains(point))
                return kHitColorCell + 100 * row + CellCount(row);
            for (int cell = 0; cell < CellCount(row); ++cell) {
                if (SwatchShown(band, cell) && SwatchRect(band, cell).contains(point))
                    return kHitColorCell + 100 * row + cell;
            }
            return kHitNothing;
        }
        if (TrackBand(band).contains(point))
            return kHitTrack + row;
        if (ValueBox(band).contains(point))
            return kHitValueBox + row;
        // Bands don't overlap, so once one holds the point no later row can match.
        return kHitNothing;
    }
    return kHitNothing;
}

int SliderValue(int x, int full) {
    // Clamping lets a drag run past either end and hold 0 or full. The cast keeps the division
    // from truncating: x 145 is 101 / 202, so half of full.
    const double fraction = std::clamp(static_cast<double>(x - kTrackLeft) / (kTrackRight - kTrackLeft), 0.0, 1.0);
    return static_cast<int>(fraction * full + 0.5);
}

}  // namespace measure_panel
