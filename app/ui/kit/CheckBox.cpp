/*
 * Turns the inherited radio button into a toggle drawn as a rounded square with a tick.
 * ThemeColors adapts the base palette, OnClicked flips the state through SetCheck, and paintEvent
 * picks one border and one fill from the current palette before drawing box, tick, text and focus
 * ring.
 */
#include "ui/kit/CheckBox.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/DrawingPrimitives.h"
#include "ui/ThemeManager.h"
#include "ui/kit/ButtonThemeSlots.h"

CheckBox::CheckBox(const QString& text, QWidget* parent) : RadioButton(text, parent) {}

RadioButton::Colors CheckBox::ThemeColors(const ThemeManager& theme) const {
    // Starts from the base palette so that the entries not replaced below keep their values.
    Colors colors = RadioButton::ThemeColors(theme);
    for (int i = 0; i < 3; ++i) {
        colors.fill[i] = theme.Color(button_slot::kCheckFill[i]);
        colors.border[i] = theme.Color(button_slot::kCheckBorder[i]);
    }
    colors.uncheckedFill = theme.Color(button_slot::kCheckUncheckedFill);
    colors.useUncheckedFill = true;
    return colors;
}

void CheckBox::OnClicked() { SetCheck(GetCheck() ? 0 : 1); }

void CheckBox::paintEvent(QPaintEvent*) {
    const Colors colors = CurrentColors();
    const bool checked = GetCheck() != 0;
    uint32_t border = 0;
    uint32_t fill = 0;
    // Disabled takes precedence over checked, and checked over hover, so hovering changes the
    // border of an enabled, unchecked box and nothing else.
    if (!isEnabled()) {
        border = colors.disabledBorder;
        fill = checked ? colors.disabledCheckedFill : colors.disabledFill;
    } else if (checked) {
        border = colors.border[kChecked];
        fill = colors.fill[kChecked];
    } else {
        border = colors.border[IsHovered() ? kHover : kNormal];
        fill = colors.useUncheckedFill ? colors.uncheckedFill : colors.background;
    }

    const QRect box = MarkRect();
    QPainter painter(this);
    // The OR forces full opacity: 0x00F0F0F0 is painted as 0xFFF0F0F0.
    painter.fillRect(rect(), QColor::fromRgba(colors.background | 0xFF000000));
    painter.setRenderHint(QPainter::Antialiasing);
    DrawRoundRect(painter, box, kCornerDiameter, kPenWidth, border, true, fill);
    if (checked) {
        // The tick is given in fractions of the box and scales with it: in a 20 x 20 box at the
        // origin it runs (3, 9), (8, 14), (16, 4).
        const double x = box.x(), y = box.y(), w = box.width(), h = box.height();
        QPainterPath tick;
        tick.moveTo(x + 0.15 * w, y + 0.45 * h);
        tick.lineTo(x + 0.4 * w, y + 0.7 * h);
        tick.lineTo(x + 0.8 * w, y + 0.2 * h);
        painter.setPen(QPen(Qt::white, kPenWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
    }
    DrawText(painter, box.width() + kTextGap, colors);
    // The ring starts halfway into the gap, so it surrounds the text and leaves the box out.
    DrawFocusRing(painter, QRect(box.width() + kTextGap / 2, 0, width() - box.width() - kTextGap / 2, height()));
}
