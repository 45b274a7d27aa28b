// SourceThumbnail: the small picture of a watermark's or background's source file beside
// its rows: the image, or the chosen page of the PDF (opened with the password the user
// gave), fitted into the box with its proportions kept, on the theme's panel colour.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QWidget>

// The file's picture fitted into `box` pixels: an image file as it is, a PDF's page
// (0-based) drawn on white. Null when the file cannot be read or has no such page.
QImage SourceFilePicture(const QString& path, bool pdf, const QByteArray& password, int pageIndex, QSize box);

class SourceThumbnail : public QWidget {
    Q_OBJECT
public:
    explicit SourceThumbnail(QWidget* parent);

    // Draws the file's picture anew; an empty path clears it.
    void Show(const QString& path, bool pdf, const QByteArray& password, int pageIndex);
    const QImage& Picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};
