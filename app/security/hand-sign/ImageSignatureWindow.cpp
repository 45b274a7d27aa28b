/*
 * Holds one picture and paints it on white; loading or clearing replaces the picture and asks for
 * a repaint, and PlacementOf works out the rectangle from sizes alone.
 */
#include "security/hand-sign/ImageSignatureWindow.h"

#include <QImageReader>
#include <QPainter>

#include <algorithm>

// Qt no longer erases the background, so paintEvent has to fill the whole widget itself.
ImageSignatureWindow::ImageSignatureWindow(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

bool ImageSignatureWindow::LoadImageFile(const QString& path) {
    QImageReader reader(path);
    // Applies the orientation stored in the file, so a photo taken sideways appears upright.
    reader.setAutoTransform(true);
    // A failed read gives a null image, which also drops the picture shown before.
    picture_ = reader.read();
    update();
    return !picture_.isNull();
}

void ImageSignatureWindow::Clear() {
    picture_ = QImage();
    update();
}

// Keeps a one-pixel margin and never enlarges. An 800 x 200 picture in a 402 x 202 window has 400
// x 200 to use, so the scale is 0.5 and it is drawn 400 x 100 at (1, 51). An empty picture or a
// window without room gives an empty rectangle.
QRect ImageSignatureWindow::PlacementOf(QSize picture, QSize window) {
    const QRect inner = QRect(QPoint(0, 0), window).adjusted(1, 1, -1, -1);
    if (picture.isEmpty() || inner.isEmpty())
        return {};
    const float sx = picture.width() > inner.width() ? static_cast<float>(inner.width()) / picture.width() : 1.0f;
    const float sy = picture.height() > inner.height() ? static_cast<float>(inner.height()) / picture.height() : 1.0f;
    const float scale = std::min(sx, sy);
    const QSize drawn(static_cast<int>(picture.width() * scale + 0.5f),
                      static_cast<int>(picture.height() * scale + 0.5f));
    return QRect(inner.left() + (inner.width() - drawn.width()) / 2,
                 inner.top() + (inner.height() - drawn.height()) / 2, drawn.width(), drawn.height());
}

void ImageSignatureWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (picture_.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(PlacementOf(picture_.size(), size()), picture_);
}
