// Pages as image files: a page rendered at 96 pixels per inch, and an image written as BMP,
// JPEG, PNG, TIFF or GIF (a palette of at most 256 colours) into a file.
#pragma once

#include <QImage>
#include <QString>

class IPDF_Document;

enum class ImageFormat { Bmp = 0, Jpeg = 1, Png = 2, Tiff = 3, Gif = 4 };

inline constexpr int kExportDotsPerInch = 96;

// ".bmp", ".jpg", ".png", ".tiff" or ".gif".
QString ImageExtension(ImageFormat format);
// The page at 96 pixels per inch on white, turned as it is shown; null when it cannot be made.
QImage RenderPageForExport(IPDF_Document& document, int pageIndex);
// Writes the image into the file at path, replacing its content; false when it could not.
bool WriteImageFile(const QImage& image, const QString& path, ImageFormat format);
