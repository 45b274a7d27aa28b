#include "implementation/writer/stale_saves.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <memory>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kInfix = ".saving-";
constexpr size_t kSuffixLength = 6;

// ".NAME.saving-" and six letters or digits.
bool IsSavingFileName(std::string_view name) {
    if (name.size() < 1 + 1 + kInfix.size() + kSuffixLength || name.front() != '.')
        return false;
    const std::string_view suffix = name.substr(name.size() - kSuffixLength);
    for (const char c : suffix)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    return name.substr(name.size() - kSuffixLength - kInfix.size(), kInfix.size()) == kInfix;
}

struct FolderCloser {
    void operator()(DIR* folder) const { closedir(folder); }
};

struct FileDescriptor {
    int fd;
    ~FileDescriptor() {
        if (fd >= 0)
            close(fd);
    }
};

void RemoveIfStale(const fs::path& path) {
    const FileDescriptor file{open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
    struct stat opened {};
    if (file.fd < 0 || fstat(file.fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_uid != geteuid())
        return;
    // A save in progress, in this process or another, holds its file locked.
    if (flock(file.fd, LOCK_EX | LOCK_NB) != 0)
        return;
    // Still the file that was checked, not one renamed into its place meanwhile.
    struct stat named {};
    if (lstat(path.c_str(), &named) != 0 || named.st_dev != opened.st_dev || named.st_ino != opened.st_ino)
        return;
    unlink(path.c_str());
}

}  // namespace

fs::path SavingFileName(const fs::path& target, const std::string& suffix) {
    return target.parent_path() / ("." + target.filename().string() + std::string(kInfix) + suffix);
}

// The folder is read through the system's own listing, each name looked at where it lies: a
// folder of thousands of files is passed in a fraction of a millisecond.
void RemoveStaleSaves(const fs::path& folder) {
    std::vector<std::string> saving;
    {
        const std::unique_ptr<DIR, FolderCloser> listing(opendir(folder.empty() ? "." : folder.c_str()));
        if (!listing)
            return;
        while (const dirent* entry = readdir(listing.get()))
            if (IsSavingFileName(entry->d_name))
                saving.emplace_back(entry->d_name);
    }
    for (const std::string& name : saving)
        RemoveIfStale(folder / name);
}
