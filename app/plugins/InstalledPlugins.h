// The plugins installed beside the program and in the user's plugins folder, as the plugin
// manager lists them, and the start-up clean-up of an old staging folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "plugins/PluginInstallState.h"

namespace plugins {

struct InstalledPluginInfo {
    std::string id;
    std::string title;
    std::string version;
    bool enabled = true;
    std::string pluginClass;
    std::filesystem::path folder;
    bool inUserFolder = false;
};

// Names of the sub-folders (valid plugin ids only) holding a plugin.json or a "*.so" file:
// the program's first, a same-named user copy adds nothing.
std::vector<std::string> ListInstalledPluginIds(const std::filesystem::path& programPlugins,
                                                const std::filesystem::path& userPlugins);

// One row per installed plugin: title and version from its (unverified) manifest, else from
// the install state, else the id; class "A" unless the manifest says otherwise.
std::vector<InstalledPluginInfo> ListInstalledPlugins(const std::filesystem::path& programPlugins,
                                                      const std::filesystem::path& userPlugins,
                                                      const std::filesystem::path& stateFolder,
                                                      const PluginInstallState& state);

// Removes <stateFolder>/plugin-staging left behind by older versions.
void CleanLegacyStaging(const std::filesystem::path& stateFolder);

}  // namespace plugins
