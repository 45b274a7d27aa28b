#include "implementation/writer/replacement_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "pdf-extensions/secure_random.h"
#include "implementation/writer/stale_saves.h"

namespace fs = std::filesystem;

namespace {

// A disk with less room than this left counts as full: a write is refused once the blocks
// left cannot take it, and a file system keeps a few blocks for itself.
constexpr unsigned long long kFullDiskBytes = 1024 * 1024;

// Where the new file takes the target's place, the owner, group and permissions it keeps.
struct TargetState {
    bool exists = false;
    int readOnly = 0;  // why the target may not be written (an errno value); 0 when it may
    struct stat info {};
};

TargetState StateOf(const fs::path& target) {
    TargetState state;
    if (stat(target.c_str(), &state.info) != 0)
        return state;
    state.exists = true;
    // A file nobody may write, or that this user may not: replacing it would undo a choice
    // of its owner (the superuser passes every access check, hence the mode bits).
    if ((state.info.st_mode & 0222) == 0)
        state.readOnly = EACCES;
    else if (access(target.c_str(), W_OK) != 0)
        state.readOnly = errno;
    return state;
}

// The superuser may give the new file any owner, other users only a group they belong to.
bool TakeOwnerAndGroup(int fd, const struct stat& target) {
    return fchown(fd, target.st_uid, target.st_gid) == 0 || fchown(fd, static_cast<uid_t>(-1), target.st_gid) == 0;
}

// Gives the new file the target's owner and group where this user may (else it keeps this
// user's), then the target's read, write and execute permissions. Set-user-ID and set-group-ID
// bits are not carried over to a file this program wrote.
void TakeOver(int fd, const struct stat& target) {
    TakeOwnerAndGroup(fd, target);
    fchmod(fd, target.st_mode & 0777);
}

std::string RandomSuffix() {
    uint8_t bytes[6];
    if (!pdfext::FillSecureRandom(bytes, sizeof bytes))
        return {};
    static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix;
    for (uint8_t b : bytes)
        suffix += kChars[b % 36];
    return suffix;
}

bool SyncFolder(const fs::path& folder) {
    const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = fsync(fd) == 0;
    close(fd);
    return ok;
}

}  // namespace

ReplacementFile::ReplacementFile(fs::path target, FILE* file, fs::path name)
    : target_(std::move(target)), file_(file), name_(std::move(name)) {}

std::unique_ptr<ReplacementFile> ReplacementFile::Create(const fs::path& requested, int* error) {
    int unused = 0;
    int& reason = error ? *error : unused;
    reason = 0;
    std::error_code ec;
    fs::path target = fs::absolute(requested, ec);
    if (ec || target.filename().empty())
        return nullptr;
    // Saving through a link replaces the file it points at, not the link.
    if (fs::is_symlink(target, ec)) {
        target = fs::canonical(target, ec);
        if (ec)
            return nullptr;
    }
    const TargetState state = StateOf(target);
    if (state.readOnly) {
        reason = state.readOnly;
        return nullptr;
    }
    const fs::path folder = target.parent_path();
    RemoveStaleSaves(folder);

    // An unnamed file vanishes by itself when the process dies before it is complete.
    int fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    fs::path name;
    if (fd < 0) {
        std::string pattern = SavingFileName(target, "XXXXXX").string();
        fd = mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0) {
            reason = errno;
            return nullptr;
        }
        name = pattern;
    }
    // Held until the file is renamed or removed: the sign of a save still running.
    flock(fd, LOCK_EX | LOCK_NB);
    if (state.exists)
        TakeOver(fd, state.info);
    FILE* file = fdopen(fd, "w+b");
    if (!file) {
        reason = errno;
        close(fd);
        if (!name.empty())
            unlink(name.c_str());
        return nullptr;
    }
    return std::unique_ptr<ReplacementFile>(new ReplacementFile(target, file, name));
}

ReplacementFile::~ReplacementFile() {
    if (file_)
        std::fclose(file_);
    if (!name_.empty())
        unlink(name_.c_str());
}

bool ReplacementFile::GiveName() {
    if (!name_.empty())
        return true;
    const std::string self = "/proc/self/fd/" + std::to_string(fileno(file_));
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::string suffix = RandomSuffix();
        if (suffix.empty())
            return false;
        const fs::path candidate = SavingFileName(target_, suffix);
        if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            name_ = candidate;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

bool ReplacementFile::Commit() {
    if (!file_)
        return false;
    if (std::fflush(file_) != 0 || fsync(fileno(file_)) != 0 || !GiveName() ||
        std::rename(name_.c_str(), target_.c_str()) != 0) {
        commitError_ = errno;
        return false;
    }
    name_.clear();
    SyncFolder(target_.parent_path());
    return true;
}

int ReplacementFile::FailureReason() const {
    if (commitError_)
        return commitError_;
    struct statvfs disk {};
    if (!file_ || fstatvfs(fileno(file_), &disk) != 0)
        return 0;
    if (disk.f_flag & ST_RDONLY)
        return EROFS;
    if (static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize < kFullDiskBytes)
        return ENOSPC;
    return 0;
}
