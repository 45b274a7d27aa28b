#include "ui/kit/DimOverlay.h"

#include <QCoreApplication>
#include <QPainter>
#include <QResizeEvent>

DimOverlay::DimOverlay(QWidget* parent) : QWidget(parent) {}

void DimOverlay::CoverParent() {
    QWidget* window = parentWidget();
    if (!window)
        return;
    // Qt paints an opaque widget on its own, without the widgets stacked above it, when it
    // believes nothing overlaps it. It skips that check for a widget it remembers as "moved",
    // and that memory goes stale when a fast move of one of the widget's children (the page
    // view's floating badges, moved on every resize) lands on an area already due for repaint:
    // the widget's next repaint, long after, then covers the veil. Every widget under the veil is
    // therefore repainted once together with it, which clears those marks. While the veil is up
    // Qt makes no fast move beneath it, as the veil overlaps everything; so that this also holds
    // when the window is resized, the veil takes the new size before the window lays out its
    // children, which only the application's event filter comes early enough to do.
    window->repaint();
    for (QWidget* child : window->findChildren<QWidget*>()) {
        if (child->window() == window && child->isVisible())
            child->update();
    }
    setGeometry(window->rect());
    QCoreApplication::instance()->installEventFilter(this);
    show();
    raise();
}

void DimOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, kVeilAlpha));
}

bool DimOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(QRect(QPoint(), static_cast<QResizeEvent*>(event)->size()));
    return QWidget::eventFilter(watched, event);
}
