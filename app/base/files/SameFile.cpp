/*
 * Lets the file system compare the two paths; an error, such as a missing file, counts as
 * different.
 */
#include "base/files/SameFile.h"

#include <QFile>

#include <filesystem>

bool SameFile(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty())
        return false;
    std::error_code ec;
    const bool same =
        std::filesystem::equivalent(QFile::encodeName(a).toStdString(), QFile::encodeName(b).toStdString(), ec);
    return same && !ec;
}
