/*
 * Filters a window's own events to give it resizable borders and rounded corners without a system
 * frame. Mouse moves pick the cursor and a left press starts the resize, both from the same
 * EdgesAt result, so the cursor shown matches what a press does. Size and state changes rebuild
 * the mask.
 */
#include "caption/FramelessWindowEdges.h"

#include <QMouseEvent>
#include <QPainterPath>
#include <QWidget>
#include <QWindow>

FramelessWindowEdges::FramelessWindowEdges(QWidget* window) : QObject(window), window_(window) {
    window_->setWindowFlag(Qt::FramelessWindowHint, true);
    // Without tracking, Qt delivers moves only while a button is held, and the cursor would not
    // change on hover.
    window_->setMouseTracking(true);
    window_->installEventFilter(this);
}

Qt::Edges FramelessWindowEdges::EdgesAt(QSize size, QPoint point, int border) {
    Qt::Edges edges;
    // The four tests are independent so that a corner yields two edges: in a 100 by 100 window
    // with border 5, the point (97, 2) gives right and top, the right band being 95 to 99.
    if (point.x() < border)
        edges |= Qt::LeftEdge;
    if (point.x() >= size.width() - border)
        edges |= Qt::RightEdge;
    if (point.y() < border)
        edges |= Qt::TopEdge;
    if (point.y() >= size.height() - border)
        edges |= Qt::BottomEdge;
    return edges;
}

void FramelessWindowEdges::UpdateMask() {
    // A mask left from the normal state would cut the corners of a window that fills the screen.
    if (window_->isMaximized() || window_->isFullScreen()) {
        window_->clearMask();
        return;
    }
    QPainterPath outline;
    outline.addRoundedRect(QRectF(window_->rect()), kCornerRadius, kCornerRadius);
    window_->setMask(QRegion(outline.toFillPolygon().toPolygon()));
}

bool FramelessWindowEdges::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_)
        return false;
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::WindowStateChange: UpdateMask(); break;
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const bool resizable = !window_->isMaximized() && !window_->isFullScreen();
        const Qt::Edges edges = resizable ? EdgesAt(window_->size(), mouse->position().toPoint()) : Qt::Edges();
        if (event->type() == QEvent::MouseMove) {
            if (edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge))
                window_->setCursor(Qt::SizeFDiagCursor);
            else if (edges == (Qt::RightEdge | Qt::TopEdge) || edges == (Qt::LeftEdge | Qt::BottomEdge))
                window_->setCursor(Qt::SizeBDiagCursor);
            else if (edges & (Qt::LeftEdge | Qt::RightEdge))
                window_->setCursor(Qt::SizeHorCursor);
            else if (edges)
                window_->setCursor(Qt::SizeVerCursor);
            else
                window_->unsetCursor();
            break;
        }
        // The native window handle is null until the window has been created, and only that handle
        // can start a system resize.
        if (edges && mouse->button() == Qt::LeftButton && window_->windowHandle()) {
            window_->windowHandle()->startSystemResize(edges);
            // The press is consumed here, as the window system takes over the pointer for the
            // resize.
            return true;
        }
        break;
    }
    default: break;
    }
    return false;
}
