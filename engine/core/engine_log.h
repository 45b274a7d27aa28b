// A log of lines appended to one file; off (writing nothing) until it is given a path.
// Safe to use from any thread.
#pragma once

#include <mutex>
#include <string_view>

namespace pdsdk {

class EngineLog {
public:
    EngineLog() = default;
    ~EngineLog();
    EngineLog(const EngineLog&) = delete;
    EngineLog& operator=(const EngineLog&) = delete;

    // Appends to the file at path from now on (created readable by its owner only when
    // it does not exist); null or empty, or a path that cannot be opened, turns the log off.
    void SetPath(const char* path);
    // Writes prefix and text as one line when the log is on.
    void Write(std::string_view prefix, std::string_view text);

private:
    void CloseFile();

    std::mutex mutex_;
    int fd_ = -1;
};

}  // namespace pdsdk
