#include "plugins/FileDigest.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sodium.h>

#include "plugins/Encoding.h"

namespace plugins {

std::string FileSha256Hex(const std::filesystem::path& path, size_t limit) {
    if (sodium_init() < 0)
        return {};
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    crypto_hash_sha256_state state;
    crypto_hash_sha256_init(&state);
    size_t total = 0;
    unsigned char buffer[65536];
    while (ok) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count <= 0) {
            ok = count == 0;
            break;
        }
        total += static_cast<size_t>(count);
        ok = total <= limit;
        crypto_hash_sha256_update(&state, buffer, static_cast<unsigned long long>(count));
    }
    ::close(fd);
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256_final(&state, digest);
    if (!ok || total == 0)
        return {};
    return HexEncode(digest, sizeof digest);
}

}  // namespace plugins
