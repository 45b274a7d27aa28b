#include "platform/sandbox/FolderSize.h"

#include <sys/stat.h>

#include <algorithm>
#include <system_error>

namespace platform {

namespace {

// What one entry takes on disk: its length or the blocks it holds (space reserved past the
// end of a file counts), and at least one block.
uint64_t EntryBytes(const struct stat& status) {
    constexpr uint64_t kBlockUnit = 512;
    const uint64_t length = S_ISREG(status.st_mode) ? static_cast<uint64_t>(status.st_size) : 0;
    const uint64_t held = static_cast<uint64_t>(status.st_blocks) * kBlockUnit;
    return std::max({length, held, kMinimumEntryBytes});
}

}  // namespace

uint64_t MeasureFolder(const std::filesystem::path& folder, uint64_t limit, int depth) {
    namespace fs = std::filesystem;
    const uint64_t over = limit + 1;
    if (depth > kMaxMeasuredDepth)
        return over;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error)
        return over;
    uint64_t total = 0;
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error)
            return over;
        struct stat status {};
        if (::lstat(it->path().c_str(), &status) != 0)
            return over;
        total += EntryBytes(status);
        if (S_ISDIR(status.st_mode) && total <= limit)
            total += MeasureFolder(it->path(), limit - total, depth + 1);
        if (total > limit)
            return over;
    }
    return total;
}

}  // namespace platform
