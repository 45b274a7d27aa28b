/*
 * Makes the default result path from the source's name and tries numbered names while the path is
 * taken.
 */
#include "scan-ocr/OcrOutputPath.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr int kMostNumberedNames = 9999;

}  // namespace

QString DefaultOcrOutputPath(const QString& sourcePath, const QString& suffix, const QString& folder) {
    const QFileInfo source(sourcePath);
    const QString name = source.fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // Also refuses a name whose only dot is the first character, which would leave no base name.
    if (dot <= 0)
        return {};
    const QDir target(folder.isEmpty() ? source.absolutePath() : folder);
    const QString base = name.left(dot) + QLatin1Char('_') + suffix;
    QString path = target.filePath(base + QStringLiteral(".pdf"));
    for (int n = 2; QFileInfo::exists(path) && n <= kMostNumberedNames; ++n)
        path = target.filePath(QStringLiteral("%1 (%2).pdf").arg(base).arg(n));
    // Still taken after number 9999: the caller gets an empty path rather than an existing file.
    return QFileInfo::exists(path) ? QString() : path;
}
