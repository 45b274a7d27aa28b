/*
 * Scans the two plugin folders for installed ids and turns them into display rows. The ids come
 * first; each is then resolved to its folder, and its labels are filled in layers, with later
 * sources replacing earlier ones. Manifest text is used here for display without a signature
 * check. A scan that meets a file system error ends early and keeps what it has found. A separate
 * start-up step deletes an old staging folder.
 */
#include "plugins/InstalledPlugins.h"

#include <algorithm>
#include <memory>
#include <system_error>

#include <json/reader.h>

#include "plugins/PluginFiles.h"
#include "plugins/PluginFolders.h"
#include "plugins/PluginListFiles.h"
#include "plugins/PluginLog.h"
#include "plugins/PluginManifest.h"

namespace plugins {

namespace {

namespace fs = std::filesystem;

bool HoldsPlugin(const fs::path& folder) {
    std::error_code error;
    // symlink_status does not follow links, so even a dangling plugin.json link counts as a plugin
    // and gets listed.
    if (fs::exists(fs::symlink_status(folder / "plugin.json", error)))
        return true;
    for (fs::directory_iterator it(folder, error); !error && it != fs::directory_iterator(); it.increment(error)) {
        if (it->path().extension() == ".so" && !it->is_directory(error))
            return true;
    }
    return false;
}

bool IsUnder(const fs::path& folder, const fs::path& base) {
    if (base.empty())
        return false;
    // The comparison goes by path component, not by character: /a/p/x is under /a/p because the
    // base runs out first, while /a/pq is not, since "pq" differs from "p". A folder equal to the
    // base also counts.
    const auto [baseEnd, folderAt] = std::mismatch(base.begin(), base.end(), folder.begin(), folder.end());
    return baseEnd == base.end();
}

// The non-empty string members class, name and version of an unverified manifest.
void ReadManifestLabels(const fs::path& folder, InstalledPluginInfo& info) {
    std::string bytes;
    if (ReadWholeFile(folder / "plugin.json", kManifestSizeLimit, bytes) != ReadResult::Ok || bytes.empty())
        return;
    Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value parsed;
    std::string error;
    if (!reader->parse(bytes.data(), bytes.data() + bytes.size(), &parsed, &error) || !parsed.isObject())
        return;
    // The const reference matters: operator[] on a const value yields null for a missing name
    // instead of inserting it.
    const Json::Value& root = parsed;
    const auto take = [&root](const char* name, std::string& field) {
        // Missing, empty or non-string members leave the field alone, so values the caller set
        // beforehand survive.
        if (root[name].isString() && !root[name].asString().empty())
            field = root[name].asString();
    };
    take("class", info.pluginClass);
    take("name", info.title);
    take("version", info.version);
}

}  // namespace

std::vector<std::string> ListInstalledPluginIds(const fs::path& programPlugins, const fs::path& userPlugins) {
    std::vector<std::string> ids;
    for (const fs::path& base : {programPlugins, userPlugins}) {
        if (base.empty())
            continue;
        std::error_code error;
        for (fs::directory_iterator it(base, error); !error && it != fs::directory_iterator(); it.increment(error)) {
            const std::string name = it->path().filename().string();
            // HoldsPlugin stands last because it has to look into the folder; the name tests spare
            // that work for invalid or already listed names.
            if (!it->is_directory(error) || !IsValidPluginId(name) || PluginListContains(ids, name) ||
                !HoldsPlugin(it->path()))
                continue;
            ids.push_back(name);
        }
    }
    std::string names;
    for (const std::string& id : ids)
        names += (names.empty() ? "" : ", ") + id;
    PluginLog("[plugin] plugin manager: " + std::to_string(ids.size()) + " installed (" + names + ")");
    return ids;
}

std::vector<InstalledPluginInfo> ListInstalledPlugins(const fs::path& programPlugins, const fs::path& userPlugins,
                                                      const fs::path& stateFolder, const PluginInstallState& state) {
    std::vector<InstalledPluginInfo> rows;
    for (const std::string& id : ListInstalledPluginIds(programPlugins, userPlugins)) {
        InstalledPluginInfo info;
        info.id = id;
        // These defaults must be set before ReadManifestLabels runs, which overwrites them where
        // the manifest has a value.
        info.pluginClass = "A";
        info.enabled = !IsPluginDisabled(stateFolder, id);
        info.folder = ResolvePluginFolder(id, programPlugins, userPlugins);
        info.inUserFolder = IsUnder(info.folder, userPlugins);
        const auto record = state.Records().find(id);
        if (record != state.Records().end()) {
            info.title = record->second.installedTitle;
            info.version = record->second.installedVersion;
        }
        ReadManifestLabels(info.folder, info);
        // The id is the last resort for the title, so it is tried after both the install state and
        // the manifest; a version may stay empty.
        if (info.title.empty())
            info.title = id;
        rows.push_back(std::move(info));
    }
    return rows;
}

void CleanLegacyStaging(const fs::path& stateFolder) {
    if (stateFolder.empty())
        return;
    const fs::path staging = stateFolder / "plugin-staging";
    std::error_code error;
    // A link with this name is not followed and is left in place.
    if (!fs::is_directory(fs::symlink_status(staging, error)))
        return;
    PluginLog(DeleteFolderTree(staging)
                  ? "[plugin] removed the staging folder left by an older version (plugin-staging)"
                  : "[plugin] the staging folder of an older version could not be removed (plugins work as usual)");
}

}  // namespace plugins
