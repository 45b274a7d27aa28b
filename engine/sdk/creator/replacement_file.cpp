/*
 * Writes a new version of a file beside the old one and swaps it in with one rename, so the target
 * keeps its old content until Commit gets that far. Create opens the temporary file in the
 * target's own folder, since neither linkat nor rename can cross file systems. The caller fills
 * the stdio file and then calls Commit. If the object goes away before a successful Commit, the
 * destructor closes the file and removes any temporary name.
 */
#include "sdk/creator/replacement_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "pdf-extensions/secure_random.h"

namespace fs = std::filesystem;

namespace {

// The permissions of the file being replaced, or the usual ones for a new file.
mode_t ModeFor(const fs::path& target) {
    struct stat info {};
    if (stat(target.c_str(), &info) == 0)
        return info.st_mode & 07777;
    return 0644;
}

// For /docs/a.pdf and the suffix saving-k3x9q0 this gives /docs/.a.pdf.saving-k3x9q0.
fs::path HiddenSibling(const fs::path& target, const std::string& suffix) {
    return target.parent_path() / ("." + target.filename().string() + "." + suffix);
}

std::string RandomSuffix() {
    uint8_t bytes[6];
    if (!pdfext::FillSecureRandom(bytes, sizeof bytes))
        return {};
    static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix = "saving-";
    // The modulus equals the 36 usable characters, which keeps the index off the terminating zero:
    // byte 255 gives 255 % 36 = 3, the letter d.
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

std::unique_ptr<ReplacementFile> ReplacementFile::Create(const fs::path& requested) {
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
    const fs::path folder = target.parent_path();
    const mode_t mode = ModeFor(target);

    // An unnamed file vanishes by itself when the process dies before it is complete.
    int fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    fs::path name;
    if (fd < 0) {
        // File systems without O_TMPFILE get a named file instead. It has to be unlinked on
        // failure, which is why its path is kept in name.
        std::string pattern = HiddenSibling(target, "saving-XXXXXX").string();
        fd = mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0)
            return nullptr;
        name = pattern;
        fchmod(fd, mode);
    }
    FILE* file = fdopen(fd, "w+b");
    if (!file) {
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
        const fs::path candidate = HiddenSibling(target_, suffix);
        // linkat refuses to overwrite, so a taken name shows up as EEXIST and another suffix is
        // tried. Any other error ends the attempts.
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
    // The content must reach the disk before the rename, or a crash could leave the target's name
    // on an incomplete file.
    if (!file_ || std::fflush(file_) != 0 || fsync(fileno(file_)) != 0)
        return false;
    if (!GiveName())
        return false;
    if (std::rename(name_.c_str(), target_.c_str()) != 0)
        return false;
    // The temporary name is gone after the rename; clearing it stops the destructor from unlinking
    // that path.
    name_.clear();
    SyncFolder(target_.parent_path());
    return true;
}
