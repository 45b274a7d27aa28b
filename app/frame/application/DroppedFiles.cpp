/*
 * Splits dropped local files into pictures and documents by file name alone, without opening them,
 * keeping the drop order within each list.
 */
#include "frame/application/DroppedFiles.h"

#include <QFileInfo>

namespace {

bool IsImageName(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // Covers both no dot (-1) and a leading one (0), so ".png" counts as a document.
    if (dot <= 0)
        return false;
    const QString extension = fileName.mid(dot + 1).toLower();
    for (const char* image : {"png", "jpg", "bmp", "gif", "tiff"}) {
        if (extension == QLatin1String(image))
            return true;
    }
    return false;
}

}  // namespace

DroppedFiles SortDroppedFiles(const QList<QUrl>& urls) {
    DroppedFiles dropped;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        (IsImageName(QFileInfo(path).fileName()) ? dropped.images : dropped.documents) << path;
    }
    return dropped;
}
