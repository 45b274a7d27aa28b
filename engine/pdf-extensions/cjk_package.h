// The CJK data package "FPDFCJK.BIN": a directory of named entries, each stored plain or
// Flate-compressed. All integers are 32-bit little-endian.
//
//   header: "FXFC", 4 unused bytes, record count, record size (73 to 128), directory offset
//   record: name (NUL-terminated within 64 bytes), data offset, stored size, compressed flag
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace pdsdk {

// Where the engine looks for the package: beside the running program. MuPDF carries its own
// CMaps, so reading PDF files never needs the package; the reader below checks and reads
// packages made for the engine.
std::filesystem::path CjkPackagePath();

class CjkPackage {
public:
    // Opens and checks a package; null when the file is missing, unreadable, foreign, or
    // its directory does not fit inside it.
    static std::unique_ptr<CjkPackage> Open(const std::filesystem::path& path);

    // The entry's data, inflated when stored compressed; names match without regard to
    // case. Nothing when the name is not in the directory, its data cannot be read, or it is
    // larger, stored or inflated, than any real entry (16 MiB).
    std::optional<std::vector<uint8_t>> ReadEntry(const std::string& name);

private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    CjkPackage() = default;
    bool ReadAt(uint64_t offset, void* buffer, size_t size);

    std::unique_ptr<std::FILE, FileCloser> file_;
    uint64_t fileSize_ = 0;
    uint32_t recordCount_ = 0;
    uint32_t recordSize_ = 0;
    uint32_t directoryOffset_ = 0;
    std::mutex mutex_;  // entries are read from any thread through one file position
};

}  // namespace pdsdk
