/*
 * Keeps a shadow widget lined up with the sibling it belongs to. An event filter on that sibling
 * and both setters lead to Render, which works out afresh from geometry, visibility and style
 * whether to hide or to place the widget. Painting then draws around the sibling's rectangle as it
 * lies in this widget, at (margin, margin).
 */
#include "ui/kit/ShadowWindow.h"

#include <QEvent>
#include <QPainter>

ShadowWindow::ShadowWindow(QWidget* floating)
    : QWidget(floating ? floating->parentWidget() : nullptr), floating_(floating) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
    if (!floating_ || !parentWidget())
        return;
    floating_->installEventFilter(this);
    connect(floating_, &QObject::destroyed, this, &QObject::deleteLater);
    Render();
}

void ShadowWindow::SetStyle(const ShadowStyle& style) {
    if (style.SamePicture(style_))
        return;
    style_ = style;
    Render();
    update();
}

void ShadowWindow::SetVisible(bool wanted) {
    wanted_ = wanted;
    Render();
}

void ShadowWindow::Render() {
    if (!floating_ || !parentWidget())
        return;
    const QRect target = floating_->geometry();
    // isVisibleTo leaves the parent's own state out, so the shadow is already in place when the
    // parent is shown later.
    const bool show = wanted_ && floating_->isVisibleTo(parentWidget()) && target.width() > 0 && target.height() > 0 &&
                      style_.UsedLayers() > 0;
    if (!show) {
        hide();
        return;
    }
    const int m = style_.margin;
    // With margin 12, a 200 x 100 window at (50, 40) gives a 224 x 124 shadow at (38, 28).
    setGeometry(target.adjusted(-m, -m, m, m));
    stackUnder(floating_);
    QWidget::setVisible(true);
}

bool ShadowWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == floating_) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ZOrderChange: Render(); break;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ShadowWindow::paintEvent(QPaintEvent*) {
    if (!floating_)
        return;
    QPainter painter(this);
    const int m = style_.margin;
    DrawShadowRect(painter, QRect(QPoint(m, m), floating_->size()), style_);
}
