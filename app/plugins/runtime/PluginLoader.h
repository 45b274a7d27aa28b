// Loads the in-process plugins of the program's plugins folder at start and unloads them at
// exit. A plugin is loaded only when its folder passed every check (the user's disabled
// list, the signature self-test, the revocation list, the signed manifest of class "A", the
// package files, the run requirements) and its library, opened once without following
// links, hashes to the manifest's digest; the library is then loaded through that same
// descriptor, so nothing can swap it between the check and the load. Every step is written
// to the plugin log.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "plugins/PluginChecks.h"
#include "plugins/runtime/PluginEntryRegistry.h"
#include "plugins/sdk/pelcaro_plugin.h"

namespace plugins {

// What the host table answers beyond the registry.
struct PluginHostEnvironment {
    std::string hostVersion;  // "a.b.c.dddd"
    std::function<PluginWindow*()> mainWindow;
    // Hands out the panel and drawing tables and the panel painter hook.
    PluginPanelUiApi* (*fillPanelUiApi)(PluginPanelUiApi*) = nullptr;
    PluginDrawApi* (*fillDrawApi)(PluginDrawApi*) = nullptr;
    void (*setPanelPainter)(PluginWindow*, PluginPaintFn, void*) = nullptr;
};

struct LoadedPlugin {
    void* module = nullptr;
    // The descriptor the library was hashed and loaded through, open while it is loaded: a
    // later library must not get its number (and so the loaded library's name).
    int descriptor = -1;
    IVktPlugin* plugin = nullptr;  // null after Destroy
    std::string name;
    std::vector<int32_t> entryIds;  // registered while its Initialize ran
};

class PluginLoader {
public:
    PluginLoader(PluginEntryRegistry& registry, PluginHostEnvironment environment);
    ~PluginLoader();
    PluginLoader(const PluginLoader&) = delete;
    PluginLoader& operator=(const PluginLoader&) = delete;

    // Checks and loads every plugin folder of pluginsRoot; a plugin whose new version fails
    // its checks is restored from backupRoot/<name> and checked again whole.
    void LoadAll(const PluginCheckSetting& setting, const std::filesystem::path& pluginsRoot,
                 const std::filesystem::path& backupRoot);
    // Removes the plugins' entries, destroys them in load order and frees the libraries in
    // reverse order.
    void UnloadAll();

    bool IsLoaded(const std::string& name) const;
    const std::vector<LoadedPlugin>& Loaded() const { return loaded_; }
    const IPluginHost& Host() const { return host_; }
    const PluginHostServices& Services() const { return services_; }
    PluginEntryRegistry& Registry() { return registry_; }
    const PluginHostEnvironment& Environment() const { return environment_; }

    // Loads the checked library whose SHA-256 must be sha256Hex and runs its Create and
    // Initialize; false (logged, library freed) when anything is refused.
    bool LoadPluginLibrary(const std::filesystem::path& path, const std::string& name, const std::string& sha256Hex);

    // The host side of IPluginHost.RegisterEntry: registers, logs a refusal, and records
    // the id for the plugin whose Initialize is running.
    int32_t RegisterEntry(const PluginCommandDesc* desc);

private:
    bool LoadChecked(const PluginChecks& checks, const std::string& name, const std::filesystem::path& folder,
                     const std::filesystem::path& backupRoot);

    PluginEntryRegistry& registry_;
    PluginHostEnvironment environment_;
    IPluginHost host_{};
    PluginHostServices services_{};
    std::vector<LoadedPlugin> loaded_;
    int loadingIndex_ = -1;
};

// Copies the backup package of a plugin (its plugin.json and every file that manifest
// names) over the plugin folder; false when the backup is incomplete or a copy fails. The
// restored folder must pass every check again before it is used.
bool RestorePluginBackup(const std::filesystem::path& backupFolder, const std::filesystem::path& pluginFolder,
                         std::string& message);

}  // namespace plugins
