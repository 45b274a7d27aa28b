/*
 * Replaces files so that a path holds either its old content or the complete new one.
 * WritePrivateFile fills a temporary file through WriteAll, which also syncs it to disk, and
 * renames it only after writing and closing succeed. It creates no folders, so MakePrivateFolder
 * has to run first.
 */
#include "platform/crypto/PrivateFile.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/rand.h>

namespace platform::crypto {
namespace {

constexpr mode_t kPrivateFolderMode = 0700;
constexpr mode_t kPrivateFileMode = 0600;

std::filesystem::path TemporaryBeside(const std::filesystem::path& path) {
    unsigned char random[8] = {};
    RAND_bytes(random, sizeof random);
    std::string suffix = ".tmp-";
    char pair[3];
    for (unsigned char byte : random) {
        std::snprintf(pair, sizeof pair, "%02x", byte);
        suffix += pair;
    }
    // Staying in the same folder keeps the rename within one file system. The suffix also changes
    // the extension, so the ID list passes over leftovers.
    return path.parent_path() / (path.filename().string() + suffix);
}

bool WriteAll(int descriptor, const std::vector<uint8_t>& bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        // A write may be partial: if 4096 of 5000 bytes went out, the next round sends the other
        // 904.
        written += static_cast<size_t>(n);
    }
    return ::fsync(descriptor) == 0;
}

}  // namespace

bool MakePrivateFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder, error))
        return false;
    // Needed for a folder that already existed, whose mode create_directories leaves alone.
    return ::chmod(folder.c_str(), kPrivateFolderMode) == 0;
}

bool WritePrivateFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    const std::filesystem::path temporary = TemporaryBeside(path);
    const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kPrivateFileMode);
    if (descriptor < 0)
        return false;
    const bool written = WriteAll(descriptor, bytes);
    // Closed even after a failed write, so the descriptor does not leak.
    const bool closed = ::close(descriptor) == 0;
    if (written && closed && ::rename(temporary.c_str(), path.c_str()) == 0)
        return true;
    ::unlink(temporary.c_str());
    return false;
}

}  // namespace platform::crypto
