/*
 * Appends lines to a file through a raw descriptor, where a negative fd_ means the log is off.
 * SetPath swaps the descriptor and Write uses it under the same mutex, so the file cannot change
 * in the middle of a line.
 */
#include "core/engine_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace pdsdk {

EngineLog::~EngineLog() { CloseFile(); }

void EngineLog::CloseFile() {
    if (fd_ >= 0)
        ::close(fd_);
    // Leaves the log off when SetPath gets no path or open fails.
    fd_ = -1;
}

void EngineLog::SetPath(const char* path) {
    std::lock_guard<std::mutex> guard(mutex_);
    CloseFile();
    if (path && *path)
        fd_ = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
}

void EngineLog::Write(std::string_view prefix, std::string_view text) {
    std::lock_guard<std::mutex> guard(mutex_);
    if (fd_ < 0)
        return;
    std::string line;
    line.reserve(prefix.size() + text.size() + 1);
    line.append(prefix).append(text);
    // Empty input still gives a bare newline; text that already ends in one gets no second.
    if (line.empty() || line.back() != '\n')
        line.push_back('\n');
    // A line goes out in one write where the system allows, so appended lines stay whole.
    size_t written = 0;
    while (written < line.size()) {
        const ssize_t n = ::write(fd_, line.data() + written, line.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        written += static_cast<size_t>(n);
    }
}

}  // namespace pdsdk
