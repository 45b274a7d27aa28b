/*
 * Computes the panel's geometry from constants and turns a point back into a hit code. Nothing is
 * stored here: the caller passes in the intent, expanded row, swatch offset and open list, and
 * gets matching results from painting and hit testing only if it passes the same values to both.
 * Heights stack up from the number of colour rows, and an open list hangs below that base height.
 */
#include "annotations/popups/TextToolPanelLayout.h"

#include "annotations/popups/StyleKitPainting.h"
#include "annotations/tools/FreeTextStyle.h"

namespace text_panel {

namespace {

constexpr int kRowsTop = 53;
constexpr int kRowHeight = 48;
constexpr int kRowLeft = 8;
constexpr int kRowRight = 328;
constexpr int kBoxesGap = 4;
constexpr int kBoxesBand = 36;
constexpr int kBoxHeight = 32;
constexpr int kFooterBand = 26;
constexpr int kFooterHeight = 24;
constexpr int kFooterInset = 14;
constexpr int kFontBoxLeft = 42;
constexpr int kFontBoxRight = 228;
constexpr int kSizeBoxLeft = 238;
constexpr int kSizeBoxRight = 322;
constexpr int kListGap = 8;
constexpr int kFontListHeight = 272;
constexpr int kSizeListHeight = 160;
constexpr int kListRowsTop = 24;
constexpr int kFontRowHeight = 30;
constexpr int kSizeColumns = 4;
constexpr int kSizeCellWidth = 46;
constexpr int kSizeCellHeight = 28;
constexpr int kSizePitchX = 52;
constexpr int kSizePitchY = 32;
constexpr int kCell = 24;
constexpr int kCellInset = 12;
constexpr int kSwatchLeft = 42;
constexpr int kSwatchPitch = 32;
constexpr int kStripLeftInset = 38;
constexpr int kStripGap = 30;
constexpr int kPinInset = 8;
constexpr int kPinSize = 30;
constexpr int kStrokeMaxOffset = 192;
constexpr int kFillMaxOffset = 96;

}  // namespace

// Row numbers in hit codes index this order, so row 0 is the border colour for a text box but the
// text colour for the typewriter.
std::vector<int> RowKinds(int intent) {
    if (intent == freetext_intent::kTypewriter)
        return {FreeTextStyleChange::kTextColor};
    return {FreeTextStyleChange::kBorderColor, FreeTextStyleChange::kFillColor, FreeTextStyleChange::kTextColor};
}

int SwatchCount(int kind) {
    return kind == FreeTextStyleChange::kFillColor ? static_cast<int>(style_kit::kFillColors.size())
                                                   : static_cast<int>(style_kit::kStrokeColors.size());
}

// Fixed limits, not derived from the palette sizes, so they must change along with the palettes.
// At 192 the strip shows cells 6 to 11, at 96 cells 3 to 8.
int MaxSwatchOffset(int kind) { return kind == FreeTextStyleChange::kFillColor ? kFillMaxOffset : kStrokeMaxOffset; }

// Three rows give 53 + 3 x 48 + 36 + 26 = 259, the typewriter's single row 163.
int BaseHeight(int intent) {
    return kRowsTop + kRowHeight * static_cast<int>(RowKinds(intent).size()) + kBoxesBand + kFooterBand;
}

int Height(int intent, int list) {
    const int base = BaseHeight(intent);
    if (list == kFontList)
        return base + kListGap + kFontListHeight;
    return list == kSizeList ? base + kListGap + kSizeListHeight : base;
}

QRect PinRect() { return QRect(kWidth - kPinInset - kPinSize, kPinInset, kPinSize, kPinSize); }

// The two-point QRect includes its bottom right point, hence the -1: row 0 covers y 53 to 100 and
// row 1 starts at 101.
QRect RowRect(int row) {
    return QRect(QPoint(kRowLeft, kRowsTop + kRowHeight * row),
                 QPoint(kRowRight - 1, kRowsTop + kRowHeight * (row + 1) - 1));
}

QRect PreviewRect(int row) {
    const QRect band = RowRect(row);
    return QRect(band.right() + 1 - kCellInset - kCell, band.top() + (kRowHeight - kCell) / 2, kCell, kCell);
}

// Shares the preview's place: a collapsed row has its preview there, the expanded row its custom
// cell. HitTest tells them apart by expandedRow.
QRect CustomCellRect(int row) { return PreviewRect(row); }

QRect StripRect(int row) {
    const QRect band = RowRect(row);
    return QRect(QPoint(band.left() + kStripLeftInset, band.top()),
                 QPoint(CustomCellRect(row).left() - kStripGap - 1, band.bottom()));
}

QRect SwatchRect(int row, int index, int offset) {
    const QRect band = RowRect(row);
    return QRect(band.left() + kSwatchLeft + kSwatchPitch * index - offset, band.top() + (kRowHeight - kCell) / 2,
                 kCell, kCell);
}

// Cells that would be cut off are left out. The strip spans x 46 to 261, so at offset 0 cell 5
// (210 to 233) shows and cell 6 (242 to 265) does not.
bool SwatchShown(int row, int index, int offset) { return StripRect(row).contains(SwatchRect(row, index, offset)); }

QRect FontBox(int intent) {
    const int top = kRowsTop + kRowHeight * static_cast<int>(RowKinds(intent).size()) + kBoxesGap;
    return QRect(QPoint(kFontBoxLeft, top), QPoint(kFontBoxRight - 1, top + kBoxHeight - 1));
}

QRect SizeBox(int intent) {
    const QRect font = FontBox(intent);
    return QRect(QPoint(kSizeBoxLeft, font.top()), QPoint(kSizeBoxRight - 1, font.bottom()));
}

QRect FooterRect(int intent) {
    const int height = BaseHeight(intent);
    return QRect(QPoint(kFooterInset, height - kFooterHeight), QPoint(kWidth - kFooterInset - 1, height - 1));
}

QRect ListRect(int intent, int list) {
    if (list == kNoList)
        return {};
    return QRect(QPoint(0, BaseHeight(intent) + kListGap), QPoint(kWidth - 1, Height(intent, list) - 1));
}

QRect ListCellRect(int intent, int list, int cell) {
    const QRect box = ListRect(intent, list);
    if (list == kFontList)
        return QRect(QPoint(kRowLeft, box.top() + kListRowsTop + kFontRowHeight * cell),
                     QPoint(kWidth - kRowLeft - 1, box.top() + kListRowsTop + kFontRowHeight * (cell + 1) - 1));
    return QRect(kRowLeft + kSizePitchX * (cell % kSizeColumns),
                 box.top() + kListRowsTop + kSizePitchY * (cell / kSizeColumns), kSizeCellWidth, kSizeCellHeight);
}

int HitTest(int intent, int expandedRow, int offset, int list, QPoint point) {
    if (PinRect().contains(point))
        return kHitPin;
    if (FontBox(intent).contains(point))
        return kHitFontBox;
    if (SizeBox(intent).contains(point))
        return kHitSizeBox;
    const int cells = list == kFontList   ? kVisibleFontRows
                      : list == kSizeList ? static_cast<int>(style_kit::kFontSizes.size())
                                          : 0;
    for (int cell = 0; cell < cells; ++cell) {
        if (ListCellRect(intent, list, cell).contains(point))
            return kHitListCell + cell;
    }
    const std::vector<int> kinds = RowKinds(intent);
    for (int row = 0; row < static_cast<int>(kinds.size()); ++row) {
        if (!RowRect(row).contains(point))
            continue;
        if (row != expandedRow)
            return PreviewRect(row).contains(point) ? kHitPreview + row : kHitNothing;
        const int count = SwatchCount(kinds[static_cast<size_t>(row)]);
        // The custom cell takes the number just past the last swatch. Each row has 100 codes, so a
        // palette must stay below 100 colours; swatch 5 of row 2 is 1205.
        if (CustomCellRect(row).contains(point))
            return kHitColorCell + 100 * row + count;
        for (int cell = 0; cell < count; ++cell) {
            if (SwatchShown(row, cell, offset) && SwatchRect(row, cell, offset).contains(point))
                return kHitColorCell + 100 * row + cell;
        }
        return kHitNothing;
    }
    return kHitNothing;
}

}  // namespace text_panel
