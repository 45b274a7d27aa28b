/*
 * Encodes a picture in memory, then puts the bytes on disk through QSaveFile, which replaces the
 * chosen file only at commit. Each step that can fail returns at once with its own failure kind
 * and a localized message, so reaching the end is what success means.
 */
#include "editing/ImageFileExport.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

#include "base/lang/LanguageLayer.h"
#include "base/resources/EditStringTable.h"

namespace {

ImageExportResult Failed(ImageExportFailure failure, QString message) { return {failure, std::move(message)}; }

}  // namespace

ImageExportResult UnreadablePixels() {
    return Failed(ImageExportFailure::Pixels, LoadLangString(strings::kImageExportPixels));
}

ImageExportResult WriteImageFile(const QImage& pixels, const QString& file) {
    const QFileInfo target(file);
    // The text after the last dot picks the format, lowercased to match Qt's list: "Scan.PNG"
    // gives "png", and a name without an extension is refused below.
    const QByteArray format = target.suffix().toLower().toLatin1();
    if (format.isEmpty() || !QImageWriter::supportedImageFormats().contains(format))
        return Failed(ImageExportFailure::Format, LoadLangString(strings::kImageExportFormat).arg(target.fileName()));
    // The whole picture is encoded first, so that what reaches the disk can be checked in full.
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(pixels))
        return Failed(ImageExportFailure::Write,
                      LoadLangString(strings::kImageExportWrite).arg(target.fileName(), writer.errorString()));
    const QString folder = QDir::toNativeSeparators(target.absolutePath());
    QSaveFile out(file);
    if (!QFileInfo(target.absolutePath()).isDir() || !out.open(QIODevice::WriteOnly))
        return Failed(ImageExportFailure::Folder, LoadLangString(strings::kImageExportFolder).arg(folder));
    // A full disk may take part of the bytes without an error; the size written tells.
    if (out.write(encoded) != encoded.size() || !out.flush() || out.size() != encoded.size()) {
        // The reason is read first because cancelWriting puts its own error in its place.
        const QString reason = out.errorString();
        out.cancelWriting();
        return Failed(ImageExportFailure::Write,
                      LoadLangString(strings::kImageExportWrite).arg(target.fileName(), reason));
    }
    if (!out.commit())
        return Failed(ImageExportFailure::Write,
                      LoadLangString(strings::kImageExportWrite).arg(target.fileName(), out.errorString()));
    // The default result carries None and no message, so Written() is true.
    return {};
}
