// Writing a picture to the file the user chose: the whole file or nothing. The picture goes to
// a temporary file beside the chosen one, which takes the chosen name only once every byte is
// written, so a full disk or a failed write leaves the file that was there as it was.
#pragma once

#include <QImage>
#include <QString>

enum class ImageExportFailure { None, Pixels, Format, Folder, Write };

struct ImageExportResult {
    ImageExportFailure failure = ImageExportFailure::None;
    // Why nothing was written, in the user's words; empty when the file was written.
    QString message;

    bool Written() const { return failure == ImageExportFailure::None; }
};

// Writes the pixels in the format the file's extension names.
ImageExportResult WriteImageFile(const QImage& pixels, const QString& file);
// The result for a picture whose pixels could not be read.
ImageExportResult UnreadablePixels();
