// A file written beside its target and put in the target's place only once complete, so
// that a failed, cancelled or killed save leaves the target as it was.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>

class ReplacementFile {
public:
    // A new, empty file in the target's folder; null when none can be made there.
    static std::unique_ptr<ReplacementFile> Create(const std::filesystem::path& target);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    FILE* File() const { return file_; }
    // Flushes the file to disk, then renames it over the target in one step.
    bool Commit();

private:
    ReplacementFile(std::filesystem::path target, FILE* file, std::filesystem::path name);
    bool GiveName();

    std::filesystem::path target_;
    FILE* file_;
    std::filesystem::path name_;  // empty while the file has no name in the folder
};
