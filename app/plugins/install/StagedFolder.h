// A plugin folder is replaced by building the new copy in a staging folder beside the
// destination and swapping it in only once it is complete and checked; the old copy is kept
// until the new one is in place, so a failure at any step leaves the installed copy working.
#pragma once

#include <filesystem>
#include <string>

namespace plugins {

// A new, empty folder "<parent>/.<purpose>-<id>-<n>" (never a valid plugin id, so no scan
// takes it for a plugin); empty when none can be made.
std::filesystem::path MakeStagingFolder(const std::filesystem::path& parent, const std::string& purpose,
                                        const std::string& id);

// True when child is parent/<one plain name>.
bool IsDirectChild(const std::filesystem::path& parent, const std::filesystem::path& child);

// Moves staged to destination, moving any copy already there into staging first and back
// when the move fails; removes the staging folder (with the old copy) in either case. False
// with a message leaves the destination as it was.
bool SwapStagedFolder(const std::filesystem::path& staging, const std::filesystem::path& staged,
                      const std::filesystem::path& destination, std::string& message);

// Removes the folder and everything in it, following no link; nothing for an empty path.
void RemoveStagingFolder(const std::filesystem::path& staging);

}  // namespace plugins
