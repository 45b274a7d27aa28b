// Per-plugin install bookkeeping carried across runs in "plugins.state.json": pending
// installer packs, failed attempts, what the user declined, what was last installed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace plugins {

// A downloaded, verified installer pack waiting to be run after the program exits.
struct PendingInstall {
    bool launched = false;
    std::string dllSha;
    std::string packPath;
    std::string packSha;
    std::string version;
    std::string title;

    bool IsPending() const { return !dllSha.empty() || !packPath.empty(); }
    bool operator==(const PendingInstall&) const = default;
};

struct PluginStateRecord {
    std::string declinedSha;  // the plugin library the user does not want offered again
    int32_t failCount = 0;
    int64_t retryAfter = 0;  // seconds since 1970 UTC before which no offer is made
    std::string installedVersion;
    std::string installedTitle;
    PendingInstall pending;

    bool operator==(const PluginStateRecord&) const = default;
};

// <per-user data folder>/plugins.state.json; empty when that folder is unknown.
std::filesystem::path InstallStatePath();

// <program plugins folder>/<id>/<id>.so: the library whose hash stands for the installed version.
std::filesystem::path PluginLibraryPath(const std::string& id);

// The records by plugin id (case counts). Not thread-safe: its owner serialises access.
class PluginInstallState {
public:
    enum class LoadResult { Loaded, Absent, Unparsable };

    // Replaces the records with the file's; an absent, empty or oversized file gives none,
    // an unparsable one none and Unparsable.
    LoadResult Load(const std::filesystem::path& path);
    // Writes every record whole (through a temporary file); false leaves the old file.
    bool Save(const std::filesystem::path& path) const;

    // The id's record; a new default record when there is none.
    PluginStateRecord& Get(const std::string& id) { return records_[id]; }
    const std::map<std::string, PluginStateRecord>& Records() const { return records_; }

    // Remembers the hash of the plugin's installed library so that version is not offered
    // again, forgets the installed version and title, saves and logs.
    void DeclineInstalledVersion(const std::string& id, const std::filesystem::path& libraryPath,
                                 const std::filesystem::path& statePath);

private:
    std::map<std::string, PluginStateRecord> records_;
};

}  // namespace plugins
