/*
 * Builds the path of a signed copy from its source's path: "report.pdf" gives "report_signed.pdf",
 * then "report_signed-2.pdf" if that exists.
 */
#include "security/signatures/SigningOutput.h"

#include <QDir>
#include <QFileInfo>

QString SuggestedSignedPath(const QString& source) {
    if (source.isEmpty())
        return QStringLiteral("signed.pdf");
    const QFileInfo info(source);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral("_signed.pdf"));
}

QString FreeSignedPath(const QString& source) {
    const QString suggested = SuggestedSignedPath(source);
    if (!QFileInfo::exists(suggested))
        return suggested;
    const QFileInfo info(suggested);
    for (int number = 2;; ++number) {
        // Only the suffix goes through arg, so a "%1" in the file's own name is left alone.
        const QString candidate = info.dir().filePath(info.completeBaseName() + QStringLiteral("-%1.pdf").arg(number));
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}
