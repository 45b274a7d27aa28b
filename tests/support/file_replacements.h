// Counts how often a file is replaced by another moved into its place, as a settings file is
// at every sync, by watching its folder with inotify.
#pragma once

#include <string>

namespace pelcaro_test {

class FileReplacements {
public:
    // Counts from now on.
    explicit FileReplacements(const std::string& path);
    ~FileReplacements();
    FileReplacements(const FileReplacements&) = delete;
    FileReplacements& operator=(const FileReplacements&) = delete;

    // False when the folder could not be watched.
    bool Watching() const { return watch_ >= 0; }
    // The replacements since the watch began or since the last call.
    int Take();

private:
    std::string name_;
    int watch_ = -1;
};

}  // namespace pelcaro_test
