// Where the plugin subsystem keeps its files: the plugins beside the program, the per-user
// plugins, the per-user data folder with the log and the state files, and the rule that
// joins a path written in a manifest to a plugin's folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace plugins {

// The folder of the running executable; empty when it cannot be found.
std::filesystem::path GetProgramFolder();
// <program folder>/plugins
std::filesystem::path GetProgramPluginsFolder();
// <XDG data home>/Pelcaro/plugins; empty when no data home is known.
std::filesystem::path GetUserPluginsFolder();
// <XDG config home>/Pelcaro: the per-user data folder; empty when no config home is known.
std::filesystem::path GetPluginStateFolder();
// <per-user data folder>/plugin.log; empty when the data folder is unknown.
std::filesystem::path GetPluginLogPath();

// The folder a named plugin is used from: the program's copy when it has a plugin.json,
// else the per-user copy when that has one, else the per-user folder when only it exists,
// else the program's folder. The name must already have passed the plugin name rule.
std::filesystem::path ResolvePluginFolder(const std::string& name, const std::filesystem::path& programPlugins,
                                          const std::filesystem::path& userPlugins);
std::filesystem::path ResolvePluginFolder(const std::string& name);

// True for a package path: relative, "/"-separated, every part a plain name. False for an
// empty text, a backslash or NUL anywhere, a leading "/", a drive ("C:x"), and an empty,
// "." or ".." part.
bool IsSafeRelativePath(const std::string& utf8Path);

// The manifest path joined to the plugin folder; nothing when the path is not safe.
std::optional<std::filesystem::path> ManifestPathInFolder(const std::filesystem::path& pluginFolder,
                                                          const std::string& utf8Path);

}  // namespace plugins
