/*
 * Lays out, hit-tests and paints a row made of the current colour's well, the preset swatches and
 * a custom-colour button. At computes the rectangles once, and HitAt, Bounds and Paint all read
 * them, so what is drawn and what can be hit stay in step. An index into hits_ names a preset or,
 * at kCustomIndex, the custom button, and hover uses the same numbering.
 */
#include "annotations/popups/SwatchRow.h"

#include <QLinearGradient>
#include <QPainter>

#include "ui/DrawingPrimitives.h"
#include "ui/ThemeManager.h"

namespace {

// The presets: blue, green, violet, yellow, orange, red (0xAARRGGBB).
constexpr std::array<uint32_t, SwatchRow::kPresetCount> kPresets = {0xFF4FA2F8, 0xFF21D11F, 0xFF9837FF,
                                                                    0xFFFFEE36, 0xFFFFA500, 0xFFFF2601};

// Sizes in popup pixels.
constexpr int kSwatchWidth = 24;
constexpr int kSwatchHeight = 20;
// Counted from left edge to left edge: a swatch 24 wide leaves a gap of 8.
constexpr int kSwatchStep = 32;
// The gap before the first preset and before the custom-colour button, where the separators
// stand.
constexpr int kSeparatedGap = 14;
constexpr float kCorner = 8.0f;
constexpr int kHoverRingSlot = 450;
constexpr int kNoColorOutlineSlot = 65;
constexpr uint32_t kNoColorSlash = 0xFFCD0000;
constexpr uint32_t kSeparatorColor = 0x69C6C6C6;
constexpr uint32_t kWhite = 0xFFFFFFFF;

void Separator(QPainter& painter, const QRect& before, const QRect& after) {
    // QRect::right() is the last pixel inside, hence the added 1. With a well at 0 to 23 and a
    // first preset at 39, the gap starts at 24, is 15 wide, and the line stands at 24 + 7 = 31.
    const int x = before.right() + 1 + (after.left() - before.right() - 1) / 2;
    DrawRoundCapLine(painter, kSeparatorColor, 1.0f, x, before.top(), x, before.bottom());
}

void HoverRing(QPainter& painter, const QRect& rect) {
    DrawRoundRect(painter, rect, kCorner, 4.0f, ThemeManager::GetInstance()->Color(kHoverRingSlot), false, 0);
}

void Quadrant(QPainter& painter, QPointF from, QPointF to, uint32_t a, uint32_t b, const QRectF& rect) {
    // The gradient runs corner to corner through its quarter.
    QLinearGradient gradient(from, to);
    gradient.setColorAt(0, QColor::fromRgba(a));
    gradient.setColorAt(1, QColor::fromRgba(b));
    painter.fillRect(rect, gradient);
}

void PaintCustomButton(QPainter& painter, const QRect& r, bool hovered) {
    const qreal cx = r.left() + r.width() / 2.0;
    const qreal m = r.top() + r.height() / 2.0;
    // Top plus height is the true lower edge, where QRect::bottom() would be one pixel short and
    // leave a strip unpainted.
    const qreal bottom = r.top() + r.height();
    const qreal right = r.left() + r.width();
    Quadrant(painter, {qreal(r.left()), qreal(r.top())}, {cx, m}, 0xFF47E66D, 0xFFC2D72A,
             QRectF(r.left(), r.top(), r.width() / 2.0, r.height() / 2.0));
    // The lower quarter starts with the colour the upper one ends on, and the right half is built
    // the same way.
    Quadrant(painter, {qreal(r.left()), m}, {cx, bottom}, 0xFFC2D72A, 0xFFFF8D4E,
             QRectF(r.left(), m, r.width() / 2.0, bottom - m));
    Quadrant(painter, {cx, qreal(r.top())}, {right, m}, 0xFF37C1D3, 0xFFB57CE4,
             QRectF(cx, r.top(), right - cx, r.height() / 2.0));
    Quadrant(painter, {cx, m}, {right, bottom}, 0xFFB57CE4, 0xFFFE71B2, QRectF(cx, m, right - cx, bottom - m));
    // The white outline rounds the corners off.
    DrawRoundRect(painter, r.adjusted(-1, -1, 1, 1), kCorner, 2.0f, kWhite, false, 0);
    // The ring sits one pixel further out than a preset's, because the white outline already takes
    // up space around the button.
    if (hovered)
        HoverRing(painter, r.adjusted(-3, -3, 3, 3));
}

}  // namespace

SwatchRow SwatchRow::At(int left, int top) {
    SwatchRow row;
    row.well_ = QRect(left, top, kSwatchWidth, kSwatchHeight);
    // Half of the separated gap is added here and half after the loop. With left 0 the presets
    // start at 39, 71 and so on up to 199, x ends at 231, and the custom button starts at 238;
    // both separated gaps are 15 wide.
    int x = left + kSwatchStep + kSeparatedGap / 2;
    for (int i = 0; i < kPresetCount; ++i, x += kSwatchStep)
        row.hits_[static_cast<size_t>(i)] = QRect(x, top, kSwatchWidth, kSwatchHeight);
    row.hits_[kCustomIndex] = QRect(x + kSeparatedGap / 2, top, kSwatchWidth, kSwatchHeight);
    return row;
}

int SwatchRow::PresetColor(int index) {
    // An index outside the presets, such as that of the custom button or kNone, has no colour of
    // its own and yields -1, the value Paint takes for no colour.
    if (index < 0 || index >= kPresetCount)
        return -1;
    return static_cast<int>(ColorRefToRgb(kPresets[static_cast<size_t>(index)]));
}

int SwatchRow::HitAt(QPoint point) const {
    // The well is not among the hits, so a point on it gives kNone, as does one in a gap: with
    // left 0, x = 65 falls between the first two presets.
    for (int i = 0; i < kHitCount; ++i) {
        if (hits_[static_cast<size_t>(i)].contains(point))
            return i;
    }
    return kNone;
}

// The well and the custom button are the two ends of the row and share top and height, so their
// union covers the presets too. The button's hover ring reaches beyond it.
QRect SwatchRow::Bounds() const { return well_.united(hits_[kCustomIndex]); }

void SwatchRow::Paint(QPainter& painter, int color, const QImage& wellIcon) const {
    const ThemeManager* theme = ThemeManager::GetInstance();
    // No colour must be caught first, since the branch below would turn -1 into a real colour. The
    // icon is not drawn on an empty well.
    if (color == -1) {
        DrawRoundRect(painter, well_, 6.0f, 1.0f, theme->Color(kNoColorOutlineSlot), false, 0);
        const QRect inner = well_.adjusted(6, 6, -6, -6);
        DrawRoundCapLine(painter, kNoColorSlash, 2.0f, inner.left(), inner.bottom(), inner.right(), inner.top());
    } else {
        const uint32_t argb = 0xFF000000u | ColorRefToRgb(static_cast<uint32_t>(color));
        DrawRoundRect(painter, well_, kCorner, 1.0f, argb, true, argb);
        if (!wellIcon.isNull()) {
            // The size in logical pixels keeps a high-density icon centred; its raw pixel size
            // would shift it up and to the left.
            const QSizeF icon = wellIcon.deviceIndependentSize();
            painter.drawImage(QPointF(well_.left() + (well_.width() - icon.width()) / 2,
                                      well_.top() + (well_.height() - icon.height()) / 2),
                              wellIcon);
        }
    }
    Separator(painter, well_, hits_[0]);
    for (int i = 0; i < kPresetCount; ++i) {
        const QRect& r = hits_[static_cast<size_t>(i)];
        // The ring goes down before the swatch, so the swatch covers whatever of the ring falls
        // inside it.
        if (i == hover)
            HoverRing(painter, r.adjusted(-2, -2, 2, 2));
        DrawRoundRect(painter, r, kCorner, 1.0f, kPresets[static_cast<size_t>(i)], true,
                      kPresets[static_cast<size_t>(i)]);
    }
    Separator(painter, hits_[kPresetCount - 1], hits_[kCustomIndex]);
    PaintCustomButton(painter, hits_[kCustomIndex], hover == kCustomIndex);
}
