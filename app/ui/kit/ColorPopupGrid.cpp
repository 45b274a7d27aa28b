/*
 * Maps popup cell numbers to colours, rectangles and neighbours, without any state. Swatches are
 * numbered down the columns from 1, so (cell - 1) / kRows is the column and the remainder the row.
 * CellRect is the basis of the layout: SwatchRect and SampleRect derive from it and CellAt
 * searches it, which keeps painting and hit testing in agreement. Callers must pass the same
 * showTransparency throughout, since the extra bar shifts the swatches down.
 */
#include "ui/kit/ColorPopupGrid.h"

#include <cmath>

namespace color_grid {

namespace {

constexpr int kGreyColumn = 12;
constexpr int kEdge = 2;

// One channel of the hue-lightness-saturation conversion (all values 0..1).
float Channel(float p, float q, float t) {
    // Wraps the hue into 0..1, because callers add or subtract a third: -1/3 becomes 2/3.
    t -= std::floor(t);
    if (t < 1.0f / 6.0f)
        return p + (q - p) * 6.0f * t;
    if (t < 0.5f)
        return q;
    if (t < 2.0f / 3.0f)
        return p + (q - p) * (2.0f / 3.0f - t) * 6.0f;
    return p;
}

// Adding a half rounds to the nearest byte: 0.5 gives 128.
int ToByte(float value) { return static_cast<int>(value * 255.0f + 0.5f); }

int TopOffset(bool showTransparency) { return showTransparency ? kBarHeight : 0; }

}  // namespace

QRgb SwatchColor(int cell) {
    if (cell == kTransparencyCell)
        return qRgb(255, 255, 255);
    // Alpha is 0 here, while real swatches are opaque, so this value equals none of them.
    if (cell < kFirstSwatch || cell > kLastSwatch)
        return 0;
    const int column = (cell - 1) / kRows;
    const int row = (cell - 1) % kRows;
    // Hue, saturation and lightness on the 0..240 scale, as the classic colour dialog has them.
    const bool grey = column == kGreyColumn;
    // Each column advances the hue by a twelfth of the circle; column 4 gives 80 / 240, which is
    // green.
    const float h = grey ? 0.0f : 20.0f * column / 240.0f;
    const float s = grey ? 0.0f : 1.0f;
    // Lightness falls row by row, and the grey column runs from white at 240 to black at 0. Cell 4
    // (column 0, row 3) has l = 0.5, hence q = 1 and p = 0: pure red.
    const float l = (grey ? 240.0f - 40.0f * row : 210.0f - 30.0f * row) / 240.0f;
    if (s <= 0.0001f)
        return qRgb(ToByte(l), ToByte(l), ToByte(l));
    const float q = l < 0.5f ? l * (1.0f + s) : l + s - l * s;
    const float p = 2.0f * l - q;
    return qRgb(ToByte(Channel(p, q, h + 1.0f / 3.0f)), ToByte(Channel(p, q, h)),
                ToByte(Channel(p, q, h - 1.0f / 3.0f)));
}

int PopupHeight(bool showTransparency) { return 126 + kBarHeight + TopOffset(showTransparency) + 10; }

QRect CellRect(int cell, bool showTransparency) {
    // The empty rectangle contains no point, so a bar that is not shown cannot be hit.
    if (cell == kTransparencyCell)
        return showTransparency ? QRect(kEdge, kEdge, kWidth - 2 * kEdge, kBarHeight) : QRect();
    if (cell == kOtherColorCell) {
        const int height = PopupHeight(showTransparency);
        // Placed from the bottom edge up, so it depends on PopupHeight and not on the swatch rows.
        return QRect(kEdge, height - kEdge - kBarHeight, kWidth - 2 * kEdge, kBarHeight);
    }
    if (cell < kFirstSwatch || cell > kLastSwatch)
        return {};
    const int column = (cell - 1) / kRows;
    const int row = (cell - 1) % kRows;
    return QRect(kEdge + kCellSize * column, kEdge + TopOffset(showTransparency) + kCellSize * row, kCellSize,
                 kCellSize);
}

QRect SwatchRect(int cell, bool showTransparency) {
    const QRect hit = CellRect(cell, showTransparency);
    if (cell < kFirstSwatch || cell > kLastSwatch)
        return hit;
    // The inset leaves room around the swatch for the highlight.
    return QRect(hit.left() + 3, hit.top() + 3, kSwatchSize, kSwatchSize);
}

QRect SampleRect(int cell, bool showTransparency) {
    const QRect bar = CellRect(cell, showTransparency);
    if (bar.isNull())
        return {};
    return QRect(221, bar.top() + (kBarHeight - kSwatchSize) / 2, kSwatchSize, kSwatchSize);
}

int CellAt(QPoint point, bool showTransparency) {
    // Relies on the cells being numbered without gaps from the transparency bar through the
    // swatches to the other colour bar.
    for (int cell = showTransparency ? kTransparencyCell : kFirstSwatch; cell <= kOtherColorCell; ++cell)
        if (CellRect(cell, showTransparency).contains(point))
            return cell;
    return -1;
}

// A transparent choice without its bar is matched by colour instead. A colour that equals no
// swatch selects the other colour bar.
int PreselectedCell(QRgb color, bool transparent, bool showTransparency) {
    if (transparent && showTransparency)
        return kTransparencyCell;
    // Alpha is forced to opaque on the caller's side because swatches are opaque.
    for (int cell = kFirstSwatch; cell <= kLastSwatch; ++cell)
        if (SwatchColor(cell) == (color | 0xFF000000u))
            return cell;
    return kOtherColorCell;
}

// Left and Right walk through the rows and wrap at the ends, passing through the bars; Up and Down
// stay in a column until they reach a bar or stop.
int MoveCell(int n, Arrow arrow, bool showTransparency) {
    const bool topRow = n >= kFirstSwatch && n <= kLastSwatch && (n - 1) % kRows == 0;
    const bool bottomRow = n >= kFirstSwatch && n <= kLastSwatch && (n - 1) % kRows == kRows - 1;
    switch (arrow) {
    case Arrow::Left:
        if (n == kTransparencyCell)
            return kOtherColorCell;
        if (n == kFirstSwatch)
            return showTransparency ? kTransparencyCell : kOtherColorCell;
        // With seven rows, cell 3 (column 0, row 2) goes to 86 (column 12, row 1).
        if (n >= 2 && n <= kRows)
            return n + 83;  // the last column, one row up
        if (n == kOtherColorCell)
            return kLastSwatch;
        return n - kRows;
    case Arrow::Right:
        if (n == kTransparencyCell)
            return kFirstSwatch;
        if (n == kOtherColorCell)
            return showTransparency ? kTransparencyCell : kFirstSwatch;
        if (n == kLastSwatch)
            return kOtherColorCell;
        // The reverse of the wrap in Left: 86 % 7 + 1 = 3. The last swatch was handled above.
        if (n >= 85 && n <= 90)
            return n % kRows + 1;  // the first column, one row down
        return n + kRows;
    case Arrow::Up:
        if (n == kOtherColorCell)
            return kLastSwatch;
        if (n == kTransparencyCell)
            return n;
        // Without this check, n - 1 would jump to the bottom of the previous column.
        if (topRow)
            return showTransparency ? kTransparencyCell : n;
        return n - 1;
    case Arrow::Down:
        if (n == kTransparencyCell)
            return kFirstSwatch;
        if (n == kOtherColorCell)
            return n;
        // Every column leads to the same bar, so the column is forgotten: Up from there returns to
        // the last swatch.
        if (bottomRow)
            return kOtherColorCell;
        return n + 1;
    }
    return n;
}

}  // namespace color_grid
