// Files dropped on the main window, sorted into documents to open and pictures to place.
#pragma once

#include <QList>
#include <QStringList>
#include <QUrl>

struct DroppedFiles {
    QStringList documents;
    QStringList images;
};

// A local file whose extension (after its last ".", when that is not the name's first
// character) is png, jpg, bmp, gif or tiff in any case is a picture; every other local file
// is a document. Addresses that are not local files are left out.
DroppedFiles SortDroppedFiles(const QList<QUrl>& urls);
