/*
 * Hashes files in 64 KiB pieces, so memory use does not grow with the file, and reports every
 * failure as an empty string.
 */
#include "plugins/FileDigest.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sodium.h>

#include "plugins/Encoding.h"

namespace plugins {

// Reading starts at the current offset and leaves the descriptor open at its new position; a
// caller that wants the bytes again must rewind.
std::string DescriptorSha256Hex(int fd, size_t limit) {
    if (sodium_init() < 0)
        return {};
    crypto_hash_sha256_state state;
    crypto_hash_sha256_init(&state);
    size_t total = 0;
    unsigned char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0)
            return {};
        if (count == 0)
            break;
        total += static_cast<size_t>(count);
        // A file of exactly limit bytes still passes; one byte more fails.
        if (total > limit)
            return {};
        crypto_hash_sha256_update(&state, buffer, static_cast<unsigned long long>(count));
    }
    if (total == 0)
        return {};
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256_final(&state, digest);
    return HexEncode(digest, sizeof digest);
}

std::string FileSha256Hex(const std::filesystem::path& path, size_t limit) {
    // O_NONBLOCK keeps the open from waiting on a named pipe without a writer; fstat then rejects
    // anything but a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return {};
    struct stat info {};
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    std::string digest = regular ? DescriptorSha256Hex(fd, limit) : std::string();
    ::close(fd);
    return digest;
}

}  // namespace plugins
