/*
 * Adds two swatch rows to the stroke controls of its base class. The mouse handlers serve the rows
 * first and then pass the event to the base, which must still see it for its own controls. A
 * chosen colour goes through Apply to the target, and colors_ holds what the target last gave or
 * accepted; painting draws from that. The row number indexes the label rectangles, texts, swatch
 * rows and colours alike, so their order must stay the same.
 */
#include "annotations/popups/ShapePropertyPopup.h"

#include <QMouseEvent>
#include <QPainter>

#include "annotations/AnnotTexts.h"

namespace {

constexpr QSize kSize(294, 222);
constexpr int kLabelLeft = 16;
constexpr int kLabelWidth = 200;
constexpr int kLabelHeight = 18;
constexpr std::array<int, 2> kLabelTops = {8, 60};
constexpr std::array<int, 2> kRowTops = {30, 82};
constexpr int kControlsTop = 110;

}  // namespace

ShapePropertyPopup::ShapePropertyPopup(AnnotPopupTarget target, QWidget* owner)
    : StrokeControlsPopup(target, owner, kSize, kDialogId, kControlsTop), rows_{SwatchRow::At(kLabelLeft, kRowTops[0]),
                                                                                SwatchRow::At(kLabelLeft, kRowTops[1])},
      labels_{QRect(kLabelLeft, kLabelTops[0], kLabelWidth, kLabelHeight),
              QRect(kLabelLeft, kLabelTops[1], kLabelWidth, kLabelHeight)},
      labelTexts_{annot_texts::DialogText(kDialogId, kBorderLabelId, "Border Color"),
                  annot_texts::DialogText(kDialogId, kFillLabelId, "Fill Color")} {}

void ShapePropertyPopup::ReadValues() {
    colors_[kBorderRow] = Target().Color(AnnotProperty::LineColor);
    colors_[kFillRow] = Target().Color(AnnotProperty::FillColor);
    // The channel colour follows the border colour, never the fill.
    SetChannelColor(colors_[kBorderRow]);
    ReadStrokeValues();
}

void ShapePropertyPopup::Apply(int row, int color) {
    const AnnotProperty property = row == kBorderRow ? AnnotProperty::LineColor : AnnotProperty::FillColor;
    // A change the target turns down leaves the old colour in place, so the repaint still shows
    // that one. The channel colour is set from the border entry even after a fill change.
    if (Target().ChangeColor(property, color, this))
        colors_[static_cast<size_t>(row)] = color;
    SetChannelColor(colors_[kBorderRow]);
    update();
}

void ShapePropertyPopup::ApplyBorderColor(int color) { Apply(kBorderRow, color); }

void ShapePropertyPopup::ApplyFillColor(int color) { Apply(kFillRow, color); }

void ShapePropertyPopup::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintFrame(painter);
    for (size_t row = 0; row < rows_.size(); ++row) {
        PaintLabel(painter, labels_[row], labelTexts_[row]);
        rows_[row].Paint(painter, colors_[row], WellIcon());
    }
    PaintStrokeLabels(painter);
}

void ShapePropertyPopup::mousePressEvent(QMouseEvent* event) {
    for (SwatchRow& row : rows_) {
        // Each row records its own hit, so a press on one row resets the other to kNone and no old
        // press can match a later release.
        row.pressed = row.HitAt(event->position().toPoint());
        if (row.pressed != SwatchRow::kNone)
            update(row.Hit(row.pressed).adjusted(-4, -4, 4, 4));
    }
    StrokeControlsPopup::mousePressEvent(event);
}

void ShapePropertyPopup::mouseReleaseEvent(QMouseEvent* event) {
    for (size_t index = 0; index < rows_.size(); ++index) {
        if (const std::optional<int> chosen =
                ReleaseOnSwatches(rows_[index], event->position().toPoint(), colors_[index]))
            Apply(static_cast<int>(index), *chosen);
    }
    StrokeControlsPopup::mouseReleaseEvent(event);
}

void ShapePropertyPopup::mouseMoveEvent(QMouseEvent* event) {
    for (SwatchRow& row : rows_) {
        const int hover = row.HitAt(event->position().toPoint());
        if (hover != row.hover) {
            row.hover = hover;
            // Repaints only the row that changed, with 4 pixels around it.
            update(row.Bounds().adjusted(-4, -4, 4, 4));
        }
    }
    StrokeControlsPopup::mouseMoveEvent(event);
}

void ShapePropertyPopup::leaveEvent(QEvent* event) {
    for (SwatchRow& row : rows_)
        row.hover = SwatchRow::kNone;
    update();
    StrokeControlsPopup::leaveEvent(event);
}
