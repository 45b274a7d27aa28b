/*
 * Keeps blobs of media bytes in a per-user folder under names made from their SHA-256.
 * PrivateMediaFolder makes and checks the folder; StoreMediaFile takes it and checks it again on
 * each call, since it may have changed in between. No state is held here, and failures come back
 * as an empty optional.
 */
#include "platform/media/MediaScratch.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace platform {

namespace {

constexpr mode_t kPrivateMode = 0700;
constexpr int kMaxExtensionLength = 8;
constexpr char kFolderPrefix[] = "pelcaro-media-";
constexpr char kFallbackExtension[] = "bin";

bool IsPrivateFolder(const QByteArray& path) {
    struct stat info {};
    // lstat looks at the entry itself, so a link to a folder fails the folder test. Any group or
    // other bit refuses it: 0700 passes, 0750 does not.
    return lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
           (info.st_mode & 0077) == 0;
}

QByteArray HashOf(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// The hash of the file's content; empty when it cannot be read as a plain file of ours.
QByteArray HashOfFile(const QByteArray& path) {
    const int fd = open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return {};
    QFile file;
    struct stat info {};
    QByteArray hash;
    // The checks run on the open descriptor, so the file checked is the file hashed. Its handle
    // stays ours to close.
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid() &&
        file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
        QCryptographicHash sum(QCryptographicHash::Sha256);
        if (sum.addData(&file))
            hash = sum.result().toHex();
    }
    close(fd);
    return hash;
}

bool WriteAll(int fd, const QByteArray& bytes) {
    qsizetype written = 0;
    // One write may take only part of the bytes, so the loop goes on from what was written.
    while (written < bytes.size()) {
        const ssize_t n = write(fd, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += n;
    }
    return fsync(fd) == 0;
}

}  // namespace

std::optional<QString> PrivateMediaFolder(const QString& base) {
    if (base.isEmpty())
        return std::nullopt;
    const QString folder = QDir(base).filePath(QString::fromLatin1(kFolderPrefix) + QString::number(geteuid()));
    const QByteArray path = QFile::encodeName(folder);
    // An existing entry is accepted here only because the check below decides whether it will do.
    if (mkdir(path.constData(), kPrivateMode) != 0 && errno != EEXIST)
        return std::nullopt;
    if (!IsPrivateFolder(path))
        return std::nullopt;
    return folder;
}

QString SafeMediaExtension(const QString& extension) {
    if (extension.isEmpty() || extension.size() > kMaxExtensionLength)
        return QString::fromLatin1(kFallbackExtension);
    for (const QChar c : extension) {
        // This also shuts out dots and slashes, so the extension cannot change the path: "MP4"
        // gives "mp4", "m/4" gives "bin".
        if (c.unicode() > 0x7F || !c.isLetterOrNumber())
            return QString::fromLatin1(kFallbackExtension);
    }
    return extension.toLower();
}

std::optional<QString> StoreMediaFile(const QString& folder, const QByteArray& bytes, const QString& extension) {
    const QByteArray folderPath = QFile::encodeName(folder);
    if (!IsPrivateFolder(folderPath))
        return std::nullopt;
    const QByteArray hash = HashOf(bytes);
    const QString name = QString::fromLatin1(hash) + QLatin1Char('.') + SafeMediaExtension(extension);
    const QString path = QDir(folder).filePath(name);
    const QByteArray target = QFile::encodeName(path);
    if (HashOfFile(target) == hash)
        return path;
    // The scratch file lies in the same folder, so the rename stays within one file system and
    // replaces the target in a single step.
    QByteArray scratch = folderPath + "/.partial-XXXXXX";
    const int fd = mkostemp(scratch.data(), O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    const bool written = WriteAll(fd, bytes);
    close(fd);
    if (!written || rename(scratch.constData(), target.constData()) != 0) {
        unlink(scratch.constData());
        return std::nullopt;
    }
    return path;
}

}  // namespace platform
