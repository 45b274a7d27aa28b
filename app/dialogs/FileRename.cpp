/*
 * Checks a typed name, renames the file with one system call that refuses to overwrite, and turns
 * the outcome into text for the user.
 */
#include "dialogs/FileRename.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>

#include "base/resources/StringTable.h"
#include "base/lang/LanguageLayer.h"

bool IsValidBaseName(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(u'\0'));
}

RenameResult RenameFileInPlace(const QString& path, const QString& newName) {
    RenameResult result;
    // This must come before the target is built: a name with a slash could lead out of the folder,
    // and a NUL would cut the name short in the system call.
    if (!IsValidBaseName(newName)) {
        result.outcome = RenameOutcome::BadName;
        return result;
    }
    const QFileInfo source(path);
    const QString target = source.dir().filePath(newName);
    const QByteArray from = QFile::encodeName(source.absoluteFilePath());
    const QByteArray to = QFile::encodeName(target);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) != 0) {
        // errno is saved at once, because later calls may overwrite it.
        const int error = errno;
        // A file system that does not support RENAME_NOREPLACE ends up as Failed too; there is no
        // fallback to a plain rename.
        result.outcome = error == EEXIST ? RenameOutcome::Exists : RenameOutcome::Failed;
        result.reason = QString::fromLocal8Bit(std::strerror(error));
        return result;
    }
    result.outcome = RenameOutcome::Renamed;
    result.newPath = QFileInfo(target).absoluteFilePath();
    return result;
}

QString RenameErrorText(const RenameResult& result, const QString& newName) {
    switch (result.outcome) {
    case RenameOutcome::Renamed: return {};
    case RenameOutcome::BadName: return LoadLangString(strings::kRenameBadName);
    case RenameOutcome::Exists: return LoadLangString(strings::kRenameExists).arg(newName);
    case RenameOutcome::Failed: break;
    }
    return LoadLangString(strings::kRenameFailed).arg(result.reason);
}
