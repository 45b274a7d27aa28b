/*
 * Shows a single line of text in a theme colour, shortened with an ellipsis when it is wider than
 * the widget, and mirrors that text into the accessible name.
 */
#include "ui/kit/CVktEdt_ProgressLabel.h"

#include <QPainter>

#include "ui/ThemeManager.h"

namespace {
constexpr int kTextSlot = 207;
}  // namespace

CVktEdt_ProgressLabel::CVktEdt_ProgressLabel(QWidget* parent) : QWidget(parent) {}

void CVktEdt_ProgressLabel::SetText(const QString& text) {
    text_ = text;
    setAccessibleName(text);
    update();
}

void CVktEdt_ProgressLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(QColor::fromRgba(CVktEdt_ThemeManager::GetInstance()->Color(kTextSlot)));
    // Shortened at paint time, so text_ keeps the full string.
    const QString shown = painter.fontMetrics().elidedText(text_, Qt::ElideRight, width());
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown);
}
