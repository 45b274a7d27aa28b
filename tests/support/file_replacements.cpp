#include "support/file_replacements.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

namespace pelcaro_test {

FileReplacements::FileReplacements(const std::string& path)
    : name_(std::filesystem::path(path).filename().string()), watch_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    // The moves out of the temporary names (new each time) keep the kernel from merging the
    // successive moves into the one name into a single event.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (watch_ >= 0 && inotify_add_watch(watch_, folder.c_str(), IN_MOVED_FROM | IN_MOVED_TO) < 0) {
        close(watch_);
        watch_ = -1;
    }
}

FileReplacements::~FileReplacements() {
    if (watch_ >= 0)
        close(watch_);
}

int FileReplacements::Take() {
    int replacements = 0;
    alignas(inotify_event) char events[16384];
    for (ssize_t got; watch_ >= 0 && (got = read(watch_, events, sizeof events)) > 0;)
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            if ((event->mask & IN_MOVED_TO) && event->len > 0 && name_ == event->name)
                ++replacements;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    return replacements;
}

}  // namespace pelcaro_test
