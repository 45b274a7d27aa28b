/*
 * Draws the button's text as a link and leaves clicking to QAbstractButton. The setters store a
 * value and schedule a repaint, and paintEvent reads them all.
 */
#include "ui/kit/LinkButton.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/ThemeManager.h"

LinkButton::LinkButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void LinkButton::SetTextColor(uint32_t argb) {
    textColor_ = argb;
    update();
}

uint32_t LinkButton::TextColor() const {
    // The theme colour is looked up at each call, so an unset colour follows the theme. value_or
    // evaluates its argument even when a colour is set, so the theme manager must exist.
    return textColor_.value_or(ThemeManager::GetInstance()->Color(theme_slot::kAccent));
}

void LinkButton::SetUnderline(bool underline) {
    underline_ = underline;
    update();
}

void LinkButton::SetSingleLine(bool singleLine) {
    singleLine_ = singleLine;
    update();
}

void LinkButton::mousePressEvent(QMouseEvent* event) {
    // Stays true once set, even if the pointer is released outside the button.
    if (event->button() == Qt::LeftButton)
        pressedOnce_ = true;
    QAbstractButton::mousePressEvent(event);
}

void LinkButton::paintEvent(QPaintEvent*) {
    if (text().isEmpty())
        return;
    QPainter painter(this);
    QFont font = this->font();
    font.setUnderline(underline_);
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(TextColor()));
    const int flags = Qt::AlignCenter | (singleLine_ ? Qt::TextSingleLine : Qt::TextWordWrap);
    painter.drawText(rect(), flags, text());
    if (hasFocus()) {
        painter.setPen(QPen(QColor::fromRgba(TextColor()), 1.0, Qt::DotLine));
        // drawRect with a one-pixel pen reaches one pixel past the width and height, so the
        // rectangle is shrunk to stay inside.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}
