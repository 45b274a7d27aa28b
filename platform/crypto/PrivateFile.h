// Files only their owner may read: folders made with mode 0700 and files written whole to a
// new temporary name (O_EXCL, mode 0600) and renamed into place, so a reader never sees half
// a file and a failed write leaves nothing behind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace platform::crypto {

// Makes folder (and its parents) and sets it to mode 0700. False when that fails.
bool MakePrivateFolder(const std::filesystem::path& folder);

// Writes bytes to path with mode 0600 through a temporary file beside it.
bool WritePrivateFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

}  // namespace platform::crypto
