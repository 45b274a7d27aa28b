// What the pack archive library (libPelcaroPackArchive.so, over libarchive) offers: the
// unpacking PackArchive.h describes. The library is opened the first time a pack is
// unpacked, from beside the program's platform library (platform/modules/FeatureLibrary.h).
#pragma once

#include <QString>

#include <filesystem>
#include <string>

#include "plugins/install/PackArchive.h"

namespace plugins {

class PackArchiveLibrary {
public:
    virtual ~PackArchiveLibrary() = default;
    virtual bool ExtractPluginPack(const std::filesystem::path& pack, const std::filesystem::path& destination,
                                   const PackLimits& limits, std::string& message) const = 0;
};

inline constexpr char kPackArchiveLibraryFile[] = "libPelcaroPackArchive.so";
inline constexpr char kPackArchiveLibraryEntry[] = "pelcaro_pack_archive_library_v1";

// The library, opened once; null when it cannot be, with the reason in error (when given).
const PackArchiveLibrary* LoadPackArchiveLibrary(QString* error = nullptr);

}  // namespace plugins
