/*
 * Appends diagnostic lines to a log file, opening and closing it for each call so that no handle
 * or state is kept between calls. Text is first cut and flattened to one line, then written in one
 * buffer together with its line end.
 */
#include "plugins/PluginLog.h"

#include "plugins/PluginFolders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

namespace plugins {

namespace {

const char kByteOrderMark[] = "\xEF\xBB\xBF";

// The text cut to the line limit without splitting a UTF-8 sequence, with CR and LF
// turned into spaces.
std::string LogLine(const std::string& text) {
    std::string line;
    size_t characters = 0;
    for (const char byte : text) {
        // Bytes of the form 10xxxxxx continue a character and are not counted, so a two-byte
        // letter counts once. The loop can stop only at a byte that begins a character, which
        // keeps the last one whole.
        const bool continuation = (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
        if (!continuation && ++characters > kPluginLogLineLimit)
            break;
        line.push_back(byte == '\r' || byte == '\n' ? ' ' : byte);
    }
    return line;
}

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // A write may take fewer bytes than asked, so the loop goes on from where it stopped.
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0)
            return false;
        done += static_cast<size_t>(written);
    }
    return true;
}

}  // namespace

void AppendPluginLogLine(const std::filesystem::path& logPath, const std::string& utf8Text) {
    if (logPath.empty() || utf8Text.empty())
        return;
    std::error_code error;
    std::filesystem::create_directories(logPath.parent_path(), error);
    const int fd = ::open(logPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return;
    struct stat info {};
    std::string bytes;
    // Size 0 covers a file just created as well as one that was emptied.
    if (::fstat(fd, &info) == 0 && info.st_size == 0)
        bytes = kByteOrderMark;
    bytes += LogLine(utf8Text);
    bytes += '\n';
    WriteAll(fd, bytes);
    ::close(fd);
}

void PluginLog(const std::string& utf8Text) { AppendPluginLogLine(GetPluginLogPath(), utf8Text); }

}  // namespace plugins
