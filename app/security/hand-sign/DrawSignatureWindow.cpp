/*
 * Collects mouse strokes in an off-screen image and paints the widget from it. A press sets the
 * start point, each move draws a segment from the last point, and the release draws the final one
 * and marks the pad as inked. Picture depends on that mark, and Clear resets it with the image.
 */
#include "security/hand-sign/DrawSignatureWindow.h"

#include <QMouseEvent>
#include <QPainter>

DrawSignatureWindow::DrawSignatureWindow(QWidget* parent) : QWidget(parent) {
    // Qt may skip erasing the background because paintEvent covers the whole pad with the canvas.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
}

QImage DrawSignatureWindow::Picture() const {
    // Trimming one pixel from each edge needs more than 2 pixels each way; a 400 by 150 canvas
    // gives a 398 by 148 picture.
    if (!inked_ || canvas_.width() <= 2 || canvas_.height() <= 2)
        return {};
    return canvas_.copy(1, 1, canvas_.width() - 2, canvas_.height() - 2).convertToFormat(QImage::Format_RGB888);
}

void DrawSignatureWindow::Clear() {
    canvas_.fill(Qt::white);
    inked_ = false;
    drawing_ = false;
    update();
}

void DrawSignatureWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FitCanvas();
}

// The old drawing is copied unscaled to the top left corner, so strokes keep their place under the
// mouse.
void DrawSignatureWindow::FitCanvas() {
    if (canvas_.size() == size())
        return;
    QImage grown(size(), QImage::Format_RGB32);
    grown.fill(Qt::white);
    if (!canvas_.isNull()) {
        QPainter painter(&grown);
        painter.drawImage(0, 0, canvas_);
    }
    canvas_ = grown;
}

void DrawSignatureWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, canvas_);
}

void DrawSignatureWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    FitCanvas();
    last_ = event->position().toPoint();
    drawing_ = true;
}

void DrawSignatureWindow::mouseMoveEvent(QMouseEvent* event) {
    if (!drawing_ || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint point = event->position().toPoint();
    DrawSegment(last_, point);
    last_ = point;
}

void DrawSignatureWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !drawing_)
        return;
    drawing_ = false;
    const QPoint point = event->position().toPoint();
    // Drawn even when the mouse never moved, so a single click leaves a dot and counts as ink.
    DrawSegment(last_, point);
    inked_ = true;
}

void DrawSignatureWindow::DrawSegment(QPoint from, QPoint to) {
    QPainter painter(&canvas_);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, kPenWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(from, to);
    // The margin covers the pen's width around the line, and normalized handles strokes drawn
    // leftwards or upwards. From (10,10) to (20,14) the repaint runs from (5,5) to (25,19).
    update(QRect(from, to).normalized().adjusted(-kPenWidth, -kPenWidth, kPenWidth, kPenWidth));
}
