/*
 * Keeps a shadow widget stacked beneath a floating sibling and in step with it. An event filter on
 * the sibling, SetStyle and SetVisible all lead to Render, which decides afresh whether the shadow
 * shows and where. paintEvent then draws with the same margin by which Render enlarged the
 * geometry.
 */
#include "ui/kit/CVktEdt_ShadowWnd.h"

#include <QEvent>
#include <QPainter>

CVktEdt_ShadowWnd::CVktEdt_ShadowWnd(QWidget* floating)
    : QWidget(floating ? floating->parentWidget() : nullptr), floating_(floating) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
    if (!floating_ || !parentWidget())
        return;
    floating_->installEventFilter(this);
    // The shadow is a sibling, not a child, so deleting the floating widget would otherwise leave
    // it behind.
    connect(floating_, &QObject::destroyed, this, &QObject::deleteLater);
    Render();
}

void CVktEdt_ShadowWnd::SetStyle(const CVktEdt_ShadowStyle& style) {
    if (style.SamePicture(style_))
        return;
    style_ = style;
    Render();
    update();
}

void CVktEdt_ShadowWnd::SetVisible(bool wanted) {
    wanted_ = wanted;
    Render();
}

void CVktEdt_ShadowWnd::Render() {
    if (!floating_ || !parentWidget())
        return;
    const QRect target = floating_->geometry();
    // isVisibleTo ignores whether the parent itself is hidden, so the shadow can be prepared
    // before the parent appears.
    const bool show = wanted_ && floating_->isVisibleTo(parentWidget()) && target.width() > 0 &&
                      target.height() > 0 && style_.UsedLayers() > 0;
    if (!show) {
        hide();
        return;
    }
    const int m = style_.margin;
    // With a margin of 8, a sibling at (100, 50) sized 200 x 80 gives a shadow at (92, 42) sized
    // 216 x 96.
    setGeometry(target.adjusted(-m, -m, m, m));
    stackUnder(floating_);
    QWidget::setVisible(true);
}

bool CVktEdt_ShadowWnd::eventFilter(QObject* watched, QEvent* event) {
    if (watched == floating_) {
        switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide:
            case QEvent::ZOrderChange:
                Render();
                break;
            default:
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CVktEdt_ShadowWnd::paintEvent(QPaintEvent*) {
    if (!floating_)
        return;
    QPainter painter(this);
    const int m = style_.margin;
    DrawShadowRect(painter, QRect(QPoint(m, m), floating_->size()), style_);
}
