/*
 * Draws one line of text, shortened at paint time to the current width, so a resize needs no new
 * text.
 */
#include "ui/kit/ProgressLabel.h"

#include <QPainter>

#include "ui/ThemeManager.h"

namespace {
constexpr int kTextSlot = 207;
}  // namespace

ProgressLabel::ProgressLabel(QWidget* parent) : QWidget(parent) {}

void ProgressLabel::SetText(const QString& text) {
    text_ = text;
    // Screen readers get the whole text, even where the drawn line is cut.
    setAccessibleName(text);
    update();
}

void ProgressLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(QColor::fromRgba(ThemeManager::GetInstance()->Color(kTextSlot)));
    const QString shown = painter.fontMetrics().elidedText(text_, Qt::ElideRight, width());
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown);
}
