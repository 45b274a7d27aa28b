#include "platform/sandbox/FolderSize.h"

#include <system_error>

namespace platform {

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
        const fs::file_status status = it->symlink_status(error);
        if (error)
            return over;
        if (fs::is_regular_file(status))
            total += it->file_size(error);
        else if (fs::is_directory(status))
            total += MeasureFolder(it->path(), limit, depth + 1);
        if (error || total > limit)
            return over;
    }
    return total;
}

}  // namespace platform
