/*
 * Reads, replaces and removes a token file using POSIX descriptors, so that checks and permission
 * changes apply to the very file or folder that was opened. Writing first secures the folder, then
 * fills a temporary file and renames it over the target; a reader therefore finds the old token or
 * the new one, not a partial one. Reading applies its own checks on type, size and content, and
 * gives an empty text when one fails.
 */
#include "cloud/SessionTokenFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace cloud {

namespace {

constexpr qint64 kMaxTokenBytes = 16 * 1024;

// Closes a descriptor when it leaves scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    // Gives up the descriptor first, so the destructor cannot close it again. The result matters
    // because close can report a write error that write did not.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// write may take only part of the bytes or be interrupted by a signal, so the loop continues from
// what was taken.
bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Makes the folder (and its parents) and leaves it to its owner alone (0700). A symbolic link
// or a folder of another user is refused.
bool MakePrivateFolder(const QString& folder) {
    if (!QDir().mkpath(folder))
        return false;
    const QByteArray name = QFile::encodeName(folder);
    // O_NOFOLLOW refuses a link in the last path component only; links among the parent folders
    // are followed.
    Descriptor fd(::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    if (fd.Get() < 0 || ::fstat(fd.Get(), &info) != 0 || info.st_uid != ::geteuid())
        return false;
    // Changes the mode only when group or others have some access: 0755 & 077 is 055, so it
    // becomes 0700, while 0700 is left alone.
    return (info.st_mode & 077) == 0 || ::fchmod(fd.Get(), S_IRWXU) == 0;
}

}  // namespace

QString SessionTokenPath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/session-token");
}

QString PrivateSessionTokenPath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           QStringLiteral("/private/session-token");
}

QString ReadSessionTokenFile(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    Descriptor fd(::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    // The size limit is checked before the buffer is allocated from st_size; a file of exactly
    // 16384 bytes still passes.
    if (fd.Get() < 0 || ::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxTokenBytes)
        return {};
    if ((info.st_mode & 077) != 0)
        ::fchmod(fd.Get(), S_IRUSR | S_IWUSR);
    std::string bytes(static_cast<size_t>(info.st_size), '\0');
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd.Get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    // Drops the unused tail when the file ended early or a read failed.
    bytes.resize(done);
    // Trimming first accepts a file that ends in a line feed; a line break left inside the text
    // makes the token invalid.
    const QString token = QString::fromUtf8(bytes).trimmed();
    return token.contains(u'\n') || token.contains(u'\r') ? QString() : token;
}

bool WriteSessionTokenFile(const QString& token, const QString& path) {
    if (token.isEmpty() || token.contains(u'\n') || token.contains(u'\r'))
        return false;
    const QFileInfo info(path);
    if (!MakePrivateFolder(info.absolutePath()))
        return false;
    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    // The temporary file lies in the target's folder, so rename stays within one file system and
    // replaces the target in one step. A leftover from an interrupted write is removed first, as
    // O_EXCL would otherwise fail on it.
    const QByteArray temporary = target + ".tmp";
    ::unlink(temporary.constData());
    Descriptor fd(
        ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR));
    if (fd.Get() < 0)
        return false;
    // The steps stop at the first failure. fchmod sets exactly 0600 whatever the umask removed at
    // creation, and fsync puts the contents on disk before the rename makes them visible.
    const bool written = ::fchmod(fd.Get(), S_IRUSR | S_IWUSR) == 0 && WriteAll(fd.Get(), token.toStdString()) &&
                         ::fsync(fd.Get()) == 0 && fd.Close();
    if (!written || ::rename(temporary.constData(), target.constData()) != 0) {
        ::unlink(temporary.constData());
        return false;
    }
    return true;
}

bool RemoveSessionTokenFile(const QString& path) {
    const QFileInfo info(path);
    // exists follows links and is false for a dangling one, so the link test is needed for such a
    // link to be removed too.
    if (!info.exists() && !info.isSymLink())
        return true;
    return QFile::remove(path);
}

}  // namespace cloud
