// How many tasks of each task plugin failed in a row, kept in "plugin-task-failures.txt" of
// the per-user data folder (one "id=count" line per plugin). A plugin whose count reaches
// three is disabled. The file is never a reason for a task to fail: a damaged or oversized
// file counts as empty and a failed write is ignored.
#pragma once

#include <filesystem>
#include <string>

namespace plugins {

constexpr int kFailuresBeforeDisable = 3;

std::filesystem::path TaskFailureFilePath(const std::filesystem::path& stateFolder);

int GetFailureCount(const std::filesystem::path& stateFolder, const std::string& id);
// A count of 0 or less removes the plugin's line.
void SetFailureCount(const std::filesystem::path& stateFolder, const std::string& id, int count);
// Counts one more failure; at the threshold disables the plugin and says so in message.
void CountTaskFailure(const std::filesystem::path& stateFolder, const std::string& id, std::string& message);
// The plugin was enabled again by the user.
void ResetTaskFailures(const std::filesystem::path& stateFolder, const std::string& id);

}  // namespace plugins
