/*
 * Adds a colour row to the shared stroke controls and keeps the chosen colour, the sliders'
 * channels and the target in step. ReadValues loads all three properties; a release on the row
 * leads to ApplyColor. The mouse handlers update the row's state and then pass the event on to the
 * base class.
 */
#include "annotations/popups/StrokePropertyPopup.h"

#include <QMouseEvent>
#include <QPainter>

#include "annotations/AnnotTexts.h"

namespace {

constexpr QSize kSize(294, 180);
constexpr QRect kLabel(16, 10, 200, 18);
constexpr QPoint kRowAt(16, 34);
constexpr int kControlsTop = 66;

}  // namespace

StrokePropertyPopup::StrokePropertyPopup(AnnotPopupTarget target, QWidget* owner)
    : StrokeControlsPopup(target, owner, kSize, kDialogId, kControlsTop), row_(SwatchRow::At(kRowAt.x(), kRowAt.y())),
      label_(kLabel), labelText_(annot_texts::DialogText(kDialogId, kColorLabelId, "Color")) {}

void StrokePropertyPopup::ReadValues() {
    color_ = Target().Color(AnnotProperty::LineColor);
    SetChannelColor(color_);
    ReadStrokeValues();
}

// color_ changes only when the target accepts the colour, so after a refusal the channels and the
// row go on showing the old one.
void StrokePropertyPopup::ApplyColor(int color) {
    if (Target().ChangeColor(AnnotProperty::LineColor, color, this))
        color_ = color;
    SetChannelColor(color_);
    update();
}

void StrokePropertyPopup::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintFrame(painter);
    PaintLabel(painter, label_, labelText_);
    PaintStrokeLabels(painter);
    row_.Paint(painter, color_, WellIcon());
}

void StrokePropertyPopup::mousePressEvent(QMouseEvent* event) {
    row_.pressed = row_.HitAt(event->position().toPoint());
    // The repainted area reaches 4 pixels beyond the swatch on each side.
    if (row_.pressed != SwatchRow::kNone)
        update(row_.Hit(row_.pressed).adjusted(-4, -4, 4, 4));
    StrokeControlsPopup::mousePressEvent(event);
}

void StrokePropertyPopup::mouseReleaseEvent(QMouseEvent* event) {
    if (const std::optional<int> chosen = ReleaseOnSwatches(row_, event->position().toPoint(), color_))
        ApplyColor(*chosen);
    StrokeControlsPopup::mouseReleaseEvent(event);
}

void StrokePropertyPopup::mouseMoveEvent(QMouseEvent* event) {
    const int hover = row_.HitAt(event->position().toPoint());
    // Repaints only when the pointer crosses into another swatch or off the row, not on every
    // move.
    if (hover != row_.hover) {
        row_.hover = hover;
        update(row_.Bounds().adjusted(-4, -4, 4, 4));
    }
    StrokeControlsPopup::mouseMoveEvent(event);
}

void StrokePropertyPopup::leaveEvent(QEvent* event) {
    row_.hover = SwatchRow::kNone;
    update();
    StrokeControlsPopup::leaveEvent(event);
}
