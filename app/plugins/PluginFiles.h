// Reading the plugin subsystem's small files whole, each under its own size limit.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace plugins {

enum class ReadResult { Ok, Unreadable, TooLarge };

// Reads the file into bytes when it holds at most limit bytes. The limit is enforced on the
// bytes actually read, so a file that grows while it is read is still caught.
ReadResult ReadWholeFile(const std::filesystem::path& path, size_t limit, std::string& bytes);

// Writes bytes whole to path + ".tmp" (owner-only permissions) and moves it over path. On
// failure the old file is left as it was.
bool WriteFileReplacing(const std::filesystem::path& path, const std::string& bytes);

}  // namespace plugins
