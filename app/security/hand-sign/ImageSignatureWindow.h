// ImageSignatureWindow: shows the picture chosen as a signature in the New Signature dialog, at its
// own size when it fits, else shrunk to fit with its proportions, centred on white.
#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>

class ImageSignatureWindow : public QWidget {
    Q_OBJECT
public:
    explicit ImageSignatureWindow(QWidget* parent);

    // Shows the picture of the file; a file that cannot be read leaves the window empty.
    bool LoadImageFile(const QString& path);
    const QImage& Picture() const { return picture_; }
    void Clear();

    // Where a picture of that size is drawn inside a window of that size.
    static QRect PlacementOf(QSize picture, QSize window);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};
