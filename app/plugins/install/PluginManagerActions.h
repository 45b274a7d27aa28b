// What the plugin manager does to an installed plugin, by its id on a list read afresh each
// time: enabling (which also forgives its past task failures), disabling, and uninstalling,
// which removes a task plugin in the user plugins folder (and its work folders) at once and
// marks any other plugin for removal at the next start.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "plugins/InstalledPlugins.h"
#include "plugins/PublisherTrustStore.h"

namespace plugins {

struct PluginPlaces {
    std::filesystem::path programPlugins;
    std::filesystem::path userPlugins;
    std::filesystem::path stateFolder;  // lists, install state, failure counts
    std::filesystem::path workBase;     // the task plugins' work roots
    TrustStoreFile userTrust;           // where trust given at an import is written

    static PluginPlaces Program();
};

std::vector<InstalledPluginInfo> ListInstalled(const PluginPlaces& places);
// The installed plugin of this id (ids compare without regard to ASCII case).
std::optional<InstalledPluginInfo> FindInstalled(const PluginPlaces& places, const std::string& id);

// Class "B", in either letter case.
bool IsTaskPluginClass(const std::string& pluginClass);
// A task plugin lying in the user plugins folder goes at once; others at the next start.
bool IsRemovedAtOnce(const InstalledPluginInfo& info);

void EnablePlugin(const PluginPlaces& places, const std::string& id);
void DisablePlugin(const PluginPlaces& places, const std::string& id);

// Removes the folder and the work folders of a plugin removed at once (enabling its id again,
// so a later plugin of that id starts enabled), or declines the installed version and marks
// the plugin for removal at the next start. False when a folder could not be removed.
bool UninstallPlugin(const PluginPlaces& places, const InstalledPluginInfo& info);

}  // namespace plugins
