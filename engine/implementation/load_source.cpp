#include "implementation/load_source.h"

#include <sys/stat.h>

#include <algorithm>

namespace pdsdk {

namespace {

// File times advance in ticks of the file system's clock, up to two seconds on some: a file
// changed this recently may change again, with the same size, within the same tick, and look
// unchanged.
constexpr time_t kSettledSeconds = 3;

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

bool ChangedRecently(const struct stat& status) {
    timespec now{};
    if (clock_gettime(CLOCK_REALTIME, &now) != 0)
        return true;
    const time_t latest = std::max(status.st_mtim.tv_sec, status.st_ctim.tv_sec);
    return now.tv_sec < latest + kSettledSeconds;
}

}  // namespace

LoadSource LoadSource::OfFile(const std::string& path) {
    LoadSource source;
    struct stat status {};
    if (path.empty() || stat(path.c_str(), &status) != 0 || ChangedRecently(status))
        return source;
    source.known_ = true;
    source.path_ = path;
    source.device_ = status.st_dev;
    source.inode_ = status.st_ino;
    source.size_ = status.st_size;
    source.modified_ = status.st_mtim;
    source.changed_ = status.st_ctim;
    return source;
}

LoadSource LoadSource::OfMemory() {
    // A caller's buffer may hold other bytes at the same place by the next load: memory is
    // always read anew.
    return LoadSource();
}

bool LoadSource::SameAs(const LoadSource& other) const {
    return known_ && other.known_ && path_ == other.path_ && device_ == other.device_ && inode_ == other.inode_ &&
           size_ == other.size_ && SameTime(modified_, other.modified_) && SameTime(changed_, other.changed_);
}

}  // namespace pdsdk
