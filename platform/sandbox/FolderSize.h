// The room a folder tree takes on disk, measured only as far as a limit needs.
#pragma once

#include <cstdint>
#include <filesystem>

namespace platform {

// Folders this many levels below the measured one count as over any limit.
constexpr int kMaxMeasuredDepth = 8;
// Every file, folder or other entry counts at least this much: a flood of empty files fills
// a disk's table of files as surely as data fills its blocks.
constexpr uint64_t kMinimumEntryBytes = 4096;

// The total room of the entries in the tree, or limit + 1 as soon as it passes the limit. A
// folder nine or more levels deep, or one that cannot be listed, counts as over the limit:
// a task must not hide its output from the measure. Links are not followed.
uint64_t MeasureFolder(const std::filesystem::path& folder, uint64_t limit, int depth = 0);

}  // namespace platform
