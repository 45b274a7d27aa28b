/*
 * Reads a small file whole into memory, and replaces a file by writing a sibling and renaming it
 * over the target.
 */
#include "plugins/PluginFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

namespace plugins {

ReadResult ReadWholeFile(const std::filesystem::path& path, size_t limit, std::string& bytes) {
    bytes.clear();
    std::ifstream in(path, std::ios::binary);
    // On Linux a stream can open a directory and fail only when reading, so directories are
    // refused here.
    if (!in || std::filesystem::is_directory(path))
        return ReadResult::Unreadable;
    char buffer[65536];
    while (in) {
        in.read(buffer, sizeof buffer);
        bytes.append(buffer, static_cast<size_t>(in.gcount()));
        // Tested after each chunk, so an oversized file costs at most one 64 KiB buffer beyond the
        // limit in memory.
        if (bytes.size() > limit) {
            bytes.clear();
            return ReadResult::TooLarge;
        }
    }
    if (in.bad()) {
        bytes.clear();
        return ReadResult::Unreadable;
    }
    return ReadResult::Ok;
}

bool WriteFileReplacing(const std::filesystem::path& path, const std::string& bytes) {
    const std::filesystem::path temporary = path.string() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0)
            break;
        done += static_cast<size_t>(written);
    }
    // The data is flushed before the rename, so a crash cannot leave the final name pointing at
    // contents that never reached the disk.
    const bool complete = done == bytes.size() && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !complete) {
        ::unlink(temporary.c_str());
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace plugins
