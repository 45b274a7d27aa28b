// Unpacking an installer pack: a tar archive (optionally compressed) of one plugin folder.
// Nothing in it is ever run, and only plain folders and regular files land on disk: a member
// that climbs out of the folder, is absolute, a link, a device, carries set-id bits or is too
// large refuses the whole pack.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace plugins {

struct PackLimits {
    int64_t memberBytes = 256LL * 1024 * 1024;
    int64_t totalBytes = 1024LL * 1024 * 1024;
    int64_t members = 20000;
};

// Extracts the pack into destination, an existing empty folder. Member paths are relative
// to the plugin folder ("./" prefixes are allowed); folders get mode 0755, files 0644 or 0755
// when any execute bit was set. False with a message at the first refused or unreadable
// member; destination may then hold part of the pack and is for the caller to remove.
bool ExtractPluginPack(const std::filesystem::path& pack, const std::filesystem::path& destination,
                       const PackLimits& limits, std::string& message);

}  // namespace plugins
