/*
 * Finds free names for outputs and makes the files that hold unfinished ones. The name search only
 * tests candidates against the disk and the avoid list; it creates nothing, so a returned name is
 * not reserved. The temporary file makers do create their empty file, which holds the name. To
 * replace a file, a caller takes a NewSiblingFile, writes it completely and then calls
 * ReplaceWith; lying in the target's folder lets it be renamed into place.
 */
#include "batch/BatchOutputPlace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace batch {

namespace {

constexpr int kLastNumber = 999;

// The canonical path resolves links but exists only for an existing file, so other paths are
// compared in cleaned form: "/a/../b/x.pdf" becomes "/b/x.pdf".
QString Absolute(const QString& path) {
    const QFileInfo info(path);
    const QString canonical = info.exists() ? info.canonicalFilePath() : QString();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

bool Taken(const QString& candidate, const QStringList& avoid) {
    if (QFileInfo::exists(candidate))
        return true;
    for (const QString& other : avoid) {
        if (SamePath(candidate, other))
            return true;
    }
    return false;
}

// Number 0 means the bare stem: "report.pdf" comes first, then "report1.pdf".
QString Candidate(const QString& folder, const QString& stem, int number, const QString& extension) {
    return QDir(folder).filePath(number == 0 ? stem + extension : stem + QString::number(number) + extension);
}

}  // namespace

bool SamePath(const QString& a, const QString& b) { return !a.isEmpty() && Absolute(a) == Absolute(b); }

QString FreeFilePath(const QString& folder, const QString& stem, const QString& extension, const QStringList& avoid) {
    if (folder.isEmpty() || stem.isEmpty())
        return {};
    for (int number = 0; number <= kLastNumber; ++number) {
        const QString candidate = Candidate(folder, stem, number, extension);
        if (!Taken(candidate, avoid))
            return candidate;
    }
    return {};
}

QString FreeFolderPath(const QString& folder, const QString& name) { return FreeFilePath(folder, name, QString()); }

QString SafeFileStem(const QString& name, const QString& fallback) {
    QString stem;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            stem += QLatin1Char('_');
        else
            stem += c;
    }
    // Must come before the leading dots are stripped: "../x" is ".._x" after the loop, "__x" here,
    // and then has no leading dot left.
    stem.replace(QStringLiteral(".."), QStringLiteral("_"));
    while (!stem.isEmpty() && (stem.front() == QLatin1Char('.') || stem.front().isSpace()))
        stem.remove(0, 1);
    stem = stem.trimmed();
    return stem.isEmpty() ? fallback : stem;
}

QString BaseNameOf(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Only a dot past the first character counts: "archive.tar.gz" gives "archive.tar", while
    // ".profile" stays whole.
    return dot > 0 ? name.left(dot) : name;
}

PrivateTempFolder::PrivateTempFolder() {
    QByteArray pattern = QFile::encodeName(QDir(QDir::tempPath()).filePath(QStringLiteral("pelcaro-batch-XXXXXX")));
    // The pattern is filled in place. On failure path_ stays empty, and NewFile then returns an
    // empty name.
    if (char* made = ::mkdtemp(pattern.data()))  // mkdtemp makes the folder with mode 0700
        path_ = QFile::decodeName(made);
}

PrivateTempFolder::~PrivateTempFolder() {
    if (!path_.isEmpty())
        QDir(path_).removeRecursively();
}

namespace {

QString MakeUniqueFile(const QString& folder, const QString& prefix, const QString& suffix) {
    QByteArray pattern = QFile::encodeName(QDir(folder).filePath(prefix + QStringLiteral("XXXXXX") + suffix));
    // mkstemps needs the suffix length in bytes to find the X's before it, hence the encoded size:
    // 4 for ".pdf".
    const int descriptor = ::mkstemps(pattern.data(), static_cast<int>(QFile::encodeName(suffix).size()));
    if (descriptor < 0)
        return {};
    ::close(descriptor);
    return QFile::decodeName(pattern);
}

}  // namespace

QString PrivateTempFolder::NewFile(const QString& suffix) const {
    return path_.isEmpty() ? QString() : MakeUniqueFile(path_, QStringLiteral("part-"), suffix);
}

QString NewSiblingFile(const QString& target) {
    const QFileInfo info(target);
    return MakeUniqueFile(info.absolutePath(), QStringLiteral(".~pelcaro-"), QStringLiteral(".tmp"));
}

bool ReplaceWith(const QString& finishedFile, const QString& target) {
    // The new version keeps the permissions of the file it replaces, and a new file gets those
    // of an ordinary document, not the private ones of a fresh temporary file.
    QFile::setPermissions(finishedFile, QFileInfo::exists(target)
                                            ? QFileInfo(target).permissions()
                                            : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                  QFile::ReadOther | QFile::ReadUser | QFile::WriteUser);
    // Permissions are set before this rename, so the target never shows up with the temporary
    // file's private ones.
    if (std::rename(QFile::encodeName(finishedFile).constData(), QFile::encodeName(target).constData()) == 0)
        return true;
    QFile::remove(finishedFile);
    return false;
}

}  // namespace batch
