/*
 * Connects a row of swatches to a popup target. ReadValues takes the colour from the target, a
 * press is remembered in the row, and a release that chooses a swatch goes through ApplyColor,
 * which writes the colour back. The mouse handlers pass their events on to the base window after
 * handling the row.
 */
#include "annotations/popups/AnnotColorPopup.h"

#include <QMouseEvent>
#include <QPainter>

#include "annotations/AnnotTexts.h"

namespace {

constexpr QSize kSize(294, 64);
constexpr QRect kLabel(16, 6, 200, 18);
constexpr QPoint kRowAt(16, 30);

}  // namespace

AnnotColorPopup::AnnotColorPopup(AnnotPopupTarget target, QWidget* owner)
    : AnnotPopupWindow(target, owner, kSize), row_(SwatchRow::At(kRowAt.x(), kRowAt.y())), label_(kLabel),
      labelText_(annot_texts::DialogText(kDialogId, kColorLabelId, "Color")) {}

void AnnotColorPopup::ReadValues() {
    // Notes and text markup keep their one colour as a fill colour.
    color_ = Target().Color(AnnotProperty::FillColor);
}

void AnnotColorPopup::ApplyColor(int color) {
    // The well takes the new colour only when the target accepted it; after a refusal it keeps
    // showing the old one.
    if (Target().ChangeColor(AnnotProperty::FillColor, color, this))
        color_ = color;
    update();
}

void AnnotColorPopup::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintFrame(painter);
    PaintLabel(painter, label_, labelText_);
    row_.Paint(painter, color_, WellIcon());
}

void AnnotColorPopup::mousePressEvent(QMouseEvent* event) {
    row_.pressed = row_.HitAt(event->position().toPoint());
    if (row_.pressed != SwatchRow::kNone)
        update();
    AnnotPopupWindow::mousePressEvent(event);
}

void AnnotColorPopup::mouseReleaseEvent(QMouseEvent* event) {
    if (const std::optional<int> chosen = ReleaseOnSwatches(row_, event->position().toPoint(), color_))
        ApplyColor(*chosen);
    AnnotPopupWindow::mouseReleaseEvent(event);
}

void AnnotColorPopup::mouseMoveEvent(QMouseEvent* event) {
    const int hover = row_.HitAt(event->position().toPoint());
    if (hover != row_.hover) {
        row_.hover = hover;
        update();
    }
    AnnotPopupWindow::mouseMoveEvent(event);
}

// No move event follows once the pointer is outside, so the highlight has to be cleared here.
void AnnotColorPopup::leaveEvent(QEvent* event) {
    if (row_.hover != SwatchRow::kNone) {
        row_.hover = SwatchRow::kNone;
        update();
    }
    AnnotPopupWindow::leaveEvent(event);
}
