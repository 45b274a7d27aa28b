/*
 * Draws a button as centred text in a link colour, with a dotted frame while it has the keyboard
 * focus. Click handling comes from QAbstractButton; the setters store a value and ask for a
 * repaint, and paintEvent reads it.
 */
#include "ui/kit/CVktEdt_LinkButton.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/ThemeManager.h"

CVktEdt_LinkButton::CVktEdt_LinkButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void CVktEdt_LinkButton::SetTextColor(uint32_t argb) {
    textColor_ = argb;
    update();
}

uint32_t CVktEdt_LinkButton::TextColor() const {
    // Without a colour of its own the accent is looked up at each call, so a changed theme shows
    // at the next paint.
    return textColor_.value_or(CVktEdt_ThemeManager::GetInstance()->Color(theme_slot::kAccent));
}

void CVktEdt_LinkButton::SetUnderline(bool underline) {
    underline_ = underline;
    update();
}

void CVktEdt_LinkButton::SetSingleLine(bool singleLine) {
    singleLine_ = singleLine;
    update();
}

void CVktEdt_LinkButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        pressedOnce_ = true;
    // The base class turns press and release into a click, so it must still get the event.
    QAbstractButton::mousePressEvent(event);
}

void CVktEdt_LinkButton::paintEvent(QPaintEvent*) {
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
        // An outline reaches one pixel beyond the rectangle's size, hence the cut at right and
        // bottom.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}
