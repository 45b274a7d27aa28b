/*
 * Lays out a row of round cells from dialog units and lets the mouse pick one. Selection, hover
 * and press are all kept as cell numbers, with -1 for none, and the colours behind them are looked
 * up in the theme when needed. CellAt turns a point into a cell for the mouse handlers; painting
 * uses the same rectangles, so what is drawn and what is hit agree.
 */
#include "annotations/popups/NoteColorPalette.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <utility>

#include "annotations/popups/DialogUnits.h"
#include "base/lang/Localize.h"
#include "ui/DrawingPrimitives.h"
#include "ui/ThemeManager.h"

namespace {

// Dialog 690 and its cells (statics 1858 to 1862), in dialog units.
constexpr QSize kDialogUnits(108, 22);
// The cells are 13 units wide and start 19 apart, which leaves 6 units between neighbours.
constexpr int kCellLefts[] = {9, 28, 47, 66, 85};
constexpr int kCellTop = 5;
constexpr QSize kCellUnits(13, 11);

// One theme slot per cell, in cell order. The numbers are not consecutive, so a slot cannot be
// computed from the cell.
constexpr int kNoteColorSlots[] = {607, 609, 610, 611, 612};
constexpr int kBackgroundSlot = 31;
constexpr uint32_t kSelectedRing = 0xFF000000;
constexpr uint32_t kHoverRingAlpha = 0x4C;
constexpr int kInnerInset = 2;
constexpr float kCorner = 8.0f;

uint32_t Slot(int slot) {
    const ThemeManager* theme = ThemeManager::GetInstance();
    return theme ? theme->Color(slot) : 0xFF000000;
}

void FillCircle(QPainter& painter, const QRect& box, uint32_t argb) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(argb));
    painter.drawEllipse(box);
}

}  // namespace

NoteColorPalette::NoteColorPalette(QWidget* note, std::function<void(uint32_t)> chosen)
    : QWidget(note), chosen_(std::move(chosen)) {
    SetControlId(this, kDialogId);
    setMouseTracking(true);
    resize(dialog_units::ToX(kDialogUnits.width()), dialog_units::ToY(kDialogUnits.height()));
    for (int i = 0; i < kCellCount; ++i) {
        const QRect units(QPoint(kCellLefts[i], kCellTop), kCellUnits);
        // Each cell is the circle of its rectangle's shorter side, centred in it.
        const QRect box = dialog_units::ToPixels(units);
        const int side = std::min(box.width(), box.height());
        cells_[i] = QRect(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    }
}

std::array<uint32_t, NoteColorPalette::kCellCount> NoteColorPalette::NoteColors() {
    std::array<uint32_t, kCellCount> colors{};
    for (int i = 0; i < kCellCount; ++i)
        colors[i] = Slot(kNoteColorSlots[i]);
    return colors;
}

void NoteColorPalette::SelectColor(uint32_t argb) {
    const std::array<uint32_t, kCellCount> colors = NoteColors();
    const auto found = std::find(colors.begin(), colors.end(), argb);
    // The cell number is stored, not the colour, so a theme change keeps the same cell marked.
    selected_ = found != colors.end() ? static_cast<int>(found - colors.begin()) : -1;
    update();
}

int NoteColorPalette::CellAt(QPoint point) const {
    for (int i = 0; i < kCellCount; ++i) {
        if (cells_[i].contains(point))
            return i;
    }
    return -1;
}

void NoteColorPalette::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const uint32_t background = Slot(kBackgroundSlot);
    DrawRoundRect(painter, rect().adjusted(0, 0, -1, -1), kCorner, 1.0f, background, true, background);
    const std::array<uint32_t, kCellCount> colors = NoteColors();
    for (int i = 0; i < kCellCount; ++i) {
        // A ring in the background colour is invisible. Selection beats hover, and a hovered cell
        // gets its own colour at alpha 0x4C, so 0xFF102030 gives 0x4C102030. The colour circle on
        // top is 2 pixels smaller on each side, which leaves the ring.
        uint32_t ring = background;
        if (i == selected_)
            ring = kSelectedRing;
        else if (i == hovered_)
            ring = (colors[i] & 0x00FFFFFF) | (kHoverRingAlpha << 24);
        FillCircle(painter, cells_[i], ring);
        FillCircle(painter, cells_[i].adjusted(kInnerInset, kInnerInset, -kInnerInset, -kInnerInset), colors[i]);
    }
}

void NoteColorPalette::mousePressEvent(QMouseEvent* event) { pressed_ = CellAt(event->position().toPoint()); }

void NoteColorPalette::mouseReleaseEvent(QMouseEvent* event) {
    const int cell = CellAt(event->position().toPoint());
    // Clears the press whatever happens next, so it cannot pair with a later release.
    const int pressed = std::exchange(pressed_, -1);
    // The test for a negative cell is needed because a press and a release both between the cells
    // would match as -1.
    if (cell < 0 || cell != pressed)
        return;
    selected_ = cell;
    hide();
    if (chosen_)
        chosen_(NoteColors()[cell]);
}

void NoteColorPalette::mouseMoveEvent(QMouseEvent* event) {
    const int cell = CellAt(event->position().toPoint());
    if (cell != hovered_) {
        hovered_ = cell;
        update();
    }
}

void NoteColorPalette::leaveEvent(QEvent*) {
    if (hovered_ != -1) {
        hovered_ = -1;
        update();
    }
}
