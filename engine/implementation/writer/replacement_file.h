// A file written beside its target and put in the target's place only once complete, so
// that a failed, cancelled or killed save leaves the target as it was.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>

class ReplacementFile {
public:
    // A new, empty file in the target's folder; null when none can be made there, with the
    // system's reason (an errno value) in error when one is given: EACCES for a target that
    // may not be written.
    static std::unique_ptr<ReplacementFile> Create(const std::filesystem::path& target, int* error = nullptr);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    FILE* File() const { return file_; }
    // Flushes the file to disk, then renames it over the target in one step.
    bool Commit();
    // Why writing the file or committing it failed, as an errno value: the commit's own error,
    // else ENOSPC when the file's disk is full (asked while the file still holds its blocks) or
    // EROFS when the disk became read-only; 0 when none of these.
    int FailureReason() const;

private:
    ReplacementFile(std::filesystem::path target, FILE* file, std::filesystem::path name);
    bool GiveName();

    std::filesystem::path target_;
    FILE* file_;
    std::filesystem::path name_;  // empty while the file has no name in the folder
    int commitError_ = 0;
};
