#include "plugins/PluginFiles.h"

#include <fstream>

namespace plugins {

ReadResult ReadWholeFile(const std::filesystem::path& path, size_t limit, std::string& bytes) {
    bytes.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in || std::filesystem::is_directory(path))
        return ReadResult::Unreadable;
    char buffer[65536];
    while (in) {
        in.read(buffer, sizeof buffer);
        bytes.append(buffer, static_cast<size_t>(in.gcount()));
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

}  // namespace plugins
