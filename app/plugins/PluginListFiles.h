// The per-user lists of disabled plugins and of plugins to remove at the next start, and the
// start-up step that removes them. Changes take effect at the next start.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace plugins {

inline constexpr char kDisabledListName[] = "plugins.disabled.txt";
inline constexpr char kPendingRemoveListName[] = "plugins.pendingremove.txt";

// The ids of a list file: lines split at LF, trimmed, empty ones dropped. A missing, empty,
// unreadable or oversized (above 256 KiB) file reads as an empty list.
std::vector<std::string> ReadPluginListFile(const std::filesystem::path& file);
// Writes each id followed by CR LF, whole, through a temporary file.
bool WritePluginListFile(const std::filesystem::path& file, const std::vector<std::string>& ids);
// Ids compare without regard to ASCII letter case.
bool PluginListContains(const std::vector<std::string>& ids, const std::string& id);

// All below take the per-user data folder that holds the lists; an invalid id does nothing.
bool IsPluginDisabled(const std::filesystem::path& stateFolder, const std::string& id);
void SetPluginDisabled(const std::filesystem::path& stateFolder, const std::string& id, bool disable);
void MarkPluginForUninstall(const std::filesystem::path& stateFolder, const std::string& id);

// Removes the folders in programPlugins and userPlugins of the plugins marked for uninstall; a
// folder that cannot be removed stays marked and is tried again at the next start.
void ProcessPendingUninstalls(const std::filesystem::path& stateFolder, const std::filesystem::path& programPlugins,
                              const std::filesystem::path& userPlugins = {});

// Removes the folder and everything in it; links inside are removed, never followed.
bool DeleteFolderTree(const std::filesystem::path& folder);

}  // namespace plugins
