/*
 * Tells a PDF by its name first, so the file is opened only when the ending does not settle it.
 */
#include "page-design/SourceFileKind.h"

#include <QFile>

namespace {

constexpr char kPdfHeader[] = "%PDF-";

}  // namespace

bool IsPdfSourceFile(const QString& path) {
    if (path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // sizeof counts the closing null, hence the minus 1: five bytes are compared.
    return file.read(sizeof(kPdfHeader) - 1) == QByteArray(kPdfHeader);
}
