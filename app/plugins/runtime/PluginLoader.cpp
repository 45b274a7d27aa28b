/*
 * Finds, checks, loads and unloads the in-process plugins. LoadAll passes each real subfolder to
 * LoadChecked, which gets a verdict, may restore a backup and check again, and hands a ready
 * plugin's library to LoadPluginLibrary. There the file is hashed and opened, its exports are
 * compared with the host's values, and the plugin is created and initialized. While Initialize
 * runs, loadingIndex_ names the plugin, so that RegisterEntry can note its command ids for
 * UnloadAll. Unloading needs its fixed order, because callbacks and plugin objects live in the
 * libraries that are closed last.
 */
#include "plugins/runtime/PluginLoader.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QString>

#include <system_error>
#include <utility>

#include "plugins/FileDescriptor.h"
#include "plugins/FileDigest.h"
#include "plugins/PluginFolders.h"
#include "plugins/PluginLog.h"
#include "plugins/PluginStartupScan.h"
#include "plugins/RunRequirements.h"
#include "plugins/runtime/PluginHostTable.h"

namespace plugins {

namespace {

namespace fs = std::filesystem;

using GetApiVersionFn = int32_t (*)();
using GetBuildSignatureFn = const char16_t* (*)();
using CreateFn = IVktPlugin* (*)(const IPluginHost*);

// True when no part of path below folder is a symbolic link.
bool HasNoLinksBelow(const fs::path& folder, const fs::path& path) {
    std::error_code error;
    fs::path walked = folder;
    // For folder/a/b.so this looks at folder/a, then folder/a/b.so; the folder itself is not
    // examined. An error from the status call counts as a failure too.
    for (const fs::path& part : path.lexically_relative(folder)) {
        walked /= part;
        if (fs::is_symlink(fs::symlink_status(walked, error)) || error)
            return false;
    }
    return true;
}

std::string ManifestSha256(const PluginManifest& manifest, const std::string& packagePath) {
    for (const PluginPackageFile& file : manifest.files) {
        if (file.path == packagePath)
            return file.sha256;
    }
    // An unlisted path gives an empty hash, which LoadPluginLibrary refuses.
    return {};
}

std::string SignatureText(const char16_t* signature) {
    return signature ? QString::fromUtf16(signature).toStdString() : std::string("<null>");
}

bool CopyOver(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::create_directories(to.parent_path(), error);
    return fs::copy_file(from, to, fs::copy_options::overwrite_existing, error) && !error;
}

}  // namespace

PluginLoader::PluginLoader(PluginEntryRegistry& registry, PluginHostEnvironment environment)
    : registry_(registry), environment_(std::move(environment)) {
    // Comes after environment_ is set, because the tables copy functions out of it. The host table
    // then points to this object, which must not move while plugins use it.
    FillPluginHostTable(*this, host_, services_);
}

// The registry is held by reference and is used here, so it has to outlive the loader.
PluginLoader::~PluginLoader() { UnloadAll(); }

void PluginLoader::LoadAll(const PluginCheckSetting& setting, const fs::path& pluginsRoot, const fs::path& backupRoot) {
    const PluginChecks checks(setting);
    LogScanStart(checks, pluginsRoot);
    std::error_code error;
    if (pluginsRoot.empty() || !fs::is_directory(pluginsRoot, error)) {
        PluginLog("[plugin] no plugins folder, skipped (normal: without plugins there are no plugin entries)");
        return;
    }
    fs::directory_iterator it(pluginsRoot, error);
    if (error) {
        PluginLog("[plugin] the plugins folder cannot be listed: " + error.message());
        return;
    }
    // Increment reports a read failure through error instead of throwing; the listing then ends
    // and the plugins loaded so far stay. The order of the folders is not defined, so no plugin
    // can count on another being loaded first.
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error)
            break;
        // is_directory follows links, so a linked plugin folder needs the second test to be
        // skipped.
        if (it->is_directory(error) && !it->is_symlink(error))
            LoadChecked(checks, it->path().filename().string(), it->path(), backupRoot);
    }
    PluginLog("=== plugin loading finished, " + std::to_string(loaded_.size()) + " loaded ===");
}

bool PluginLoader::LoadChecked(const PluginChecks& checks, const std::string& name, const fs::path& folder,
                               const fs::path& backupRoot) {
    using Kind = PluginVerdict::Kind;
    PluginVerdict verdict = checks.Check(name, folder);
    std::error_code error;
    // The backup gets one try. After a restore the second verdict replaces the first and goes
    // through the same switch, so a backup that fails its check is refused as well.
    if (verdict.kind == Kind::Refused && verdict.restorable && !backupRoot.empty() &&
        fs::is_directory(backupRoot / name, error)) {
        std::string message;
        if (RestorePluginBackup(backupRoot / name, folder, message)) {
            PluginLog("[plugin] " + name + " new version failed its check: " + verdict.message +
                      "; restored the backup version, checking it again");
            verdict = checks.Check(name, folder);
        } else {
            PluginLog("[plugin] " + name + " has no usable backup: " + message);
        }
    }
    switch (verdict.kind) {
    case Kind::Disabled: PluginLog("[plugin] " + name + " is disabled by the user, skipped"); return false;
    case Kind::NoManifest:
        PluginLog("[plugin] " + name + " has no plugin.json: release builds refuse to load it");
        return false;
    case Kind::TaskPlugin:
        PluginLog("[plugin] " + name + " is a task plugin, started by the task host on demand");
        return false;
    case Kind::Refused: PluginLog("[plugin] " + name + " refused: " + verdict.message); return false;
    case Kind::Ready: break;
    }
    const PluginManifest& manifest = verdict.manifest;
    PluginLog("[plugin] " + name + " manifest verified (source=" + TrustSourceName(verdict.source) +
              ", files=" + std::to_string(manifest.files.size()) + ")");
    // The path comes from the manifest's text, so it is resolved within the plugin folder and then
    // walked for links before anything is opened.
    const std::optional<fs::path> library = ManifestPathInFolder(folder, manifest.entryDll);
    if (!library || !HasNoLinksBelow(folder, *library)) {
        PluginLog("[plugin] " + name + " entry library missing or behind a link: " + manifest.entryDll + ", skipped");
        return false;
    }
    return LoadPluginLibrary(*library, name, ManifestSha256(manifest, manifest.entryDll));
}

bool PluginLoader::LoadPluginLibrary(const fs::path& path, const std::string& name, const std::string& sha256Hex) {
    PluginLog("[plugin] loading " + path.string());
    // One descriptor for the hash and the load: the bytes that were checked are the bytes
    // that run. O_NOFOLLOW refuses a link in the last place, fstat anything but a file.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat status {};
    if (file.Get() < 0 || ::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        PluginLog("[plugin]   the library is not a regular file (or a link), skipped");
        return false;
    }
    const std::string digest = DescriptorSha256Hex(file.Get());
    // An empty expected hash is a refusal of its own: it means the manifest does not list the
    // entry library among its files.
    if (sha256Hex.empty() || digest != sha256Hex) {
        PluginLog("[plugin]   the library changed since its check (sha256 " + digest + "), skipped");
        return false;
    }
    // dlopen wants a path; this one names the open file itself, so a file put in its place after
    // the hash is not what gets loaded.
    const std::string fdPath = "/proc/self/fd/" + std::to_string(file.Get());
    // RTLD_NOW makes an unresolved symbol fail here rather than in some later call. RTLD_LOCAL
    // keeps one plugin's symbols from serving libraries loaded after it.
    void* module = ::dlopen(fdPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* error = ::dlerror();
        PluginLog(std::string("[plugin]   dlopen failed: ") + (error ? error : "unknown error") + ", skipped");
        return false;
    }
    const auto getApiVersion = reinterpret_cast<GetApiVersionFn>(::dlsym(module, "VktPlugin_GetApiVersion"));
    const auto getSignature = reinterpret_cast<GetBuildSignatureFn>(::dlsym(module, "VktPlugin_GetBuildSignature"));
    const auto create = reinterpret_cast<CreateFn>(::dlsym(module, "VktPlugin_Create"));
    // The line is complete before dlclose runs, which matters for the signature text, as its
    // source may lie in the library's memory.
    const auto refuse = [module](const std::string& line) {
        PluginLog(line);
        ::dlclose(module);
        return false;
    };
    if (!getApiVersion || !getSignature || !create)
        return refuse("[plugin]   missing exports (GetApiVersion=" + std::to_string(getApiVersion ? 1 : 0) +
                      " GetBuildSignature=" + std::to_string(getSignature ? 1 : 0) +
                      " Create=" + std::to_string(create ? 1 : 0) + "), skipped");
    // Compared before Create, which is the first call to receive the host table and depends on
    // both sides agreeing on its layout.
    const int32_t abi = getApiVersion();
    if (abi != PELCARO_PLUGIN_ABI_VERSION)
        return refuse("[plugin]   ABI mismatch (plugin " + std::to_string(abi) + " / host " +
                      std::to_string(PELCARO_PLUGIN_ABI_VERSION) + "), skipped");
    const char16_t* signature = getSignature();
    // Null is tested first, because building a string_view from it would read through the pointer.
    if (!signature || std::u16string_view(signature) != PELCARO_PLUGIN_BUILD_SIGNATURE)
        return refuse("[plugin]   build signature mismatch (plugin " + SignatureText(signature) + " / host " +
                      kHostBuildSignature + "), refused");
    IVktPlugin* plugin = create(&host_);
    // Initialize and Destroy are called later without another test, so both must be present now.
    if (!plugin || !plugin->Initialize || !plugin->Destroy)
        return refuse("[plugin]   Create returned no plugin, skipped");

    // Stored before Initialize, since RegisterEntry writes to this element during that call. The
    // descriptor stays open as long as the library: if its number were free, the next plugin could
    // get the same /proc/self/fd path, and dlopen may answer a known path with the library already
    // loaded.
    loaded_.push_back(LoadedPlugin{module, file.Release(), plugin, name, {}});
    loadingIndex_ = static_cast<int>(loaded_.size()) - 1;
    plugin->Initialize(plugin, &host_);
    // Counts commands only; panels, ribbon entries and menu items go directly to the registry and
    // are not in this list.
    const size_t entries = loaded_[static_cast<size_t>(loadingIndex_)].entryIds.size();
    loadingIndex_ = -1;
    PluginLog("[plugin]   loaded: " + name + " (" + std::to_string(entries) + " entries registered)");
    return true;
}

int32_t PluginLoader::RegisterEntry(const PluginCommandDesc* desc) {
    const int32_t id = registry_.RegisterCommand(desc);
    if (id <= 0) {
        const std::string title = desc && desc->title ? QString::fromUtf16(desc->title).toStdString() : "<null>";
        PluginLog("[plugin] RegisterEntry refused (surface=" + std::to_string(desc ? desc->surface : -1) +
                  " title=" + title + ")");
    } else if (loadingIndex_ >= 0 && static_cast<size_t>(loadingIndex_) < loaded_.size()) {
        // Outside Initialize the index is -1 and the id is noted for no plugin.
        loaded_[static_cast<size_t>(loadingIndex_)].entryIds.push_back(id);
    }
    return id;
}

void PluginLoader::UnloadAll() {
    // First, while the plugin objects still exist and the code of their destroy callbacks is still
    // mapped.
    registry_.DestroyAllNavPanels();
    for (const LoadedPlugin& loaded : loaded_) {
        for (int32_t id : loaded.entryIds)
            registry_.UnregisterById(id);
    }
    // Every plugin is destroyed before any library is closed, so a Destroy that reaches into
    // another plugin's code still finds it mapped.
    for (LoadedPlugin& loaded : loaded_) {
        if (loaded.plugin) {
            loaded.plugin->Destroy(loaded.plugin);
            loaded.plugin = nullptr;
        }
    }
    // Closes in reverse order of loading, and each descriptor only after its library.
    for (auto it = loaded_.rbegin(); it != loaded_.rend(); ++it) {
        if (it->module)
            ::dlclose(it->module);
        if (it->descriptor >= 0)
            ::close(it->descriptor);
    }
    if (!loaded_.empty())
        PluginLog("[plugin] " + std::to_string(loaded_.size()) + " plugins unloaded");
    loaded_.clear();
}

bool PluginLoader::IsLoaded(const std::string& name) const {
    const QString wanted = QString::fromStdString(name);
    for (const LoadedPlugin& loaded : loaded_) {
        // Folder names are compared without regard to case, so "Notes" also answers for "notes".
        if (QString::fromStdString(loaded.name).compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Copies only what the backup's manifest names; other files in the plugin folder stay. On failure,
// message tells the reason and files copied so far remain, so the caller has to check the folder
// again before loading from it.
bool RestorePluginBackup(const fs::path& backupFolder, const fs::path& pluginFolder, std::string& message) {
    PluginManifest backup;
    if (!ReadManifest(backupFolder, backup, message))
        return false;
    // Every file the backup's manifest names, then the manifest itself: a copy that stops
    // half way leaves the old manifest, which the new files fail.
    for (const PluginPackageFile& file : backup.files) {
        const std::optional<fs::path> from = ManifestPathInFolder(backupFolder, file.path);
        const std::optional<fs::path> to = ManifestPathInFolder(pluginFolder, file.path);
        std::error_code error;
        // symlink_status does not follow links, so a link in the backup is treated like a missing
        // file.
        if (!from || !to || !fs::is_regular_file(fs::symlink_status(*from, error))) {
            message = "the backup lacks " + file.path;
            return false;
        }
        if (!CopyOver(*from, *to)) {
            message = "cannot copy " + file.path;
            return false;
        }
    }
    if (!CopyOver(backupFolder / "plugin.json", pluginFolder / "plugin.json")) {
        message = "cannot copy plugin.json";
        return false;
    }
    return true;
}

}  // namespace plugins
