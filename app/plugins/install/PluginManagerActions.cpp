/*
 * Carries out the plugin manager's commands on the folders in PluginPlaces, keeping nothing in
 * memory between calls. Enabling and disabling go straight to the lists in the state folder.
 * UninstallPlugin takes a record from a listing and chooses through IsRemovedAtOnce between
 * deleting folders now and leaving marks for later.
 */
#include "plugins/install/PluginManagerActions.h"

#include <system_error>

#include "plugins/PluginFolders.h"
#include "plugins/PluginListFiles.h"
#include "plugins/tasks/TaskFailureCounter.h"
#include "plugins/tasks/TaskWorkspace.h"

namespace plugins {

namespace {

namespace fs = std::filesystem;

bool SameId(const std::string& a, const std::string& b) { return PluginListContains({a}, b); }

}  // namespace

PluginPlaces PluginPlaces::Program() {
    return {GetProgramPluginsFolder(), GetUserPluginsFolder(), GetPluginStateFolder(), TaskWorkBase(),
            UserTrustStore()};
}

std::vector<InstalledPluginInfo> ListInstalled(const PluginPlaces& places) {
    PluginInstallState state;
    // With an empty folder the joined path would be the bare file name, looked up in the current
    // directory; the state stays default instead.
    if (!places.stateFolder.empty())
        state.Load(places.stateFolder / "plugins.state.json");
    return ListInstalledPlugins(places.programPlugins, places.userPlugins, places.stateFolder, state);
}

std::optional<InstalledPluginInfo> FindInstalled(const PluginPlaces& places, const std::string& id) {
    for (InstalledPluginInfo& info : ListInstalled(places))
        if (SameId(info.id, id))
            return std::move(info);
    return std::nullopt;
}

bool IsTaskPluginClass(const std::string& pluginClass) { return pluginClass == "B" || pluginClass == "b"; }

bool IsRemovedAtOnce(const InstalledPluginInfo& info) {
    return info.inUserFolder && IsTaskPluginClass(info.pluginClass);
}

void EnablePlugin(const PluginPlaces& places, const std::string& id) {
    SetPluginDisabled(places.stateFolder, id, false);
    ResetTaskFailures(places.stateFolder, id);
}

void DisablePlugin(const PluginPlaces& places, const std::string& id) {
    SetPluginDisabled(places.stateFolder, id, true);
}

bool UninstallPlugin(const PluginPlaces& places, const InstalledPluginInfo& info) {
    // The id becomes a folder name in the paths below, so an invalid one is refused before
    // anything is deleted or marked.
    if (!IsValidPluginId(info.id))
        return false;
    if (!IsRemovedAtOnce(info)) {
        PluginInstallState state;
        const fs::path statePath = places.stateFolder / "plugins.state.json";
        state.Load(statePath);
        state.DeclineInstalledVersion(info.id, places.programPlugins / info.id / (info.id + ".so"), statePath);
        MarkPluginForUninstall(places.stateFolder, info.id);
        return true;
    }
    // Only the plugin's own folder under the user plugins folder, never a path read elsewhere.
    const fs::path folder = places.userPlugins / info.id;
    std::error_code error;
    // A folder already gone counts as removed. symlink_status looks at the link itself, so a
    // dangling link still counts as present.
    bool removed = !fs::exists(fs::symlink_status(folder, error)) || DeleteFolderTree(folder);
    if (!places.workBase.empty()) {
        const fs::path work = places.workBase / info.id;
        // The deletion stands before "&& removed", so the work folder is tried even when the
        // plugin folder could not be deleted.
        removed = (!fs::exists(fs::symlink_status(work, error)) || DeleteFolderTree(work)) && removed;
    }
    SetPluginDisabled(places.stateFolder, info.id, false);
    return removed;
}

}  // namespace plugins
