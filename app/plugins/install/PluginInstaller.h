// Plugins offered by the service arrive as installer packs: a pack is downloaded and verified
// (hash, publisher signature, descriptor naming this plugin, and its publisher: the installed
// copy's, or for a first install the one the platform's catalog names for the plugin, when it
// lists it) and recorded as pending; at exit
// the program starts itself in its install mode, which waits for this run to end, installs
// every pending pack (PackInstall.h) and starts the program again; the next start checks
// what took effect. The user may put an offer off ("Later") or decline its version ("Not now").
#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "cloud/ApiClient.h"
#include "plugins/PluginChecks.h"
#include "plugins/PluginInstallState.h"
#include "plugins/install/PackDownload.h"

namespace plugins {

// An installer pack the service offers for a plugin.
struct PluginOffer {
    std::string name;  // the plugin id
    std::string title;
    std::string version;
    std::string packFile;  // path on the service, "/..."
    std::string packSha256;
    std::string packSignatureAlg;
    std::string packSignature;
    std::string packDescriptor;  // compact JSON
    std::string sha256;          // the plugin library the pack installs
    std::string explain;         // one line on what it does, shown in the offer
    int64_t packSize = 0;
};

// Every operation on the install state holds this for its whole run.
std::mutex& InstallStateLock();

struct InstallerPlaces {
    std::filesystem::path stateFolder;  // plugins.state.json
    std::filesystem::path packsFolder;
    std::filesystem::path programPlugins;  // where packs are installed
    std::filesystem::path userPlugins;

    static InstallerPlaces Program();
};

// Delays after a failed installation, by the failures counted before it (the last repeats).
constexpr int64_t kInstallRetryDelays[] = {3600, 21600, 86400};
// The longest pack accepted; a larger one could not be hashed.
constexpr int64_t kPackByteLimit = 64LL * 1024 * 1024;
// The command-line switch of the install mode.
constexpr const char* kPluginInstallSwitch = "-plugininstall";

class PluginInstaller {
public:
    PluginInstaller(InstallerPlaces places, PluginCheckSetting setting);

    // Fetches the offer's pack from the service into the packs folder, verifies it and records
    // it as pending; a first install also reads the service's catalog. False with a message for
    // the user (a refused pack is deleted).
    bool DownloadInstallerPack(const PluginOffer& offer, const cloud::RequestContext& service,
                               const DownloadControl& control, std::string& error);
    // "Later": the packs are deleted and nothing is pending; the offers come back next time.
    void DeferPendingInstall(const std::vector<PluginOffer>& offers);
    // "Not now": these builds are not offered again.
    void SnoozePendingInstall(const std::vector<PluginOffer>& offers);

    // The ids whose stored pack lies in the packs folder under their own valid id, in order.
    std::vector<std::string> PendingPackIds() const;
    // The install mode's arguments after the program path: the switch, parentPid, the ids.
    std::vector<std::string> RelauncherArguments(int64_t parentPid) const;
    // Starts program in the install mode for the pending packs and marks them launched;
    // false when nothing is pending or the start failed.
    bool LaunchRelauncher(const std::string& program, int64_t parentPid);

    // The install mode: installs the packs of ids into the program plugins folder and
    // records each failure for the next start. Answers the number of failures.
    int InstallPendingPacks(const std::vector<std::string>& ids);

    // At start: records what the last install did, clears the pending installs and deletes
    // their packs. Answers a line for the user for each install that failed.
    std::vector<std::string> CheckLastInstallResult(int64_t now);

private:
    std::filesystem::path StatePath() const;
    std::filesystem::path ResultPath(const std::string& id) const;
    void DeletePack(const std::string& id) const;
    // True when the platform's catalog, read from the service, lists the plugin id with no
    // publisher or with keyId among its publishers; false with a message when it names others
    // or cannot be read.
    bool IsPublisherTheCatalogNames(const std::string& id, const std::string& keyId,
                                    const cloud::RequestContext& service, const DownloadControl& control,
                                    std::string& message) const;

    InstallerPlaces places_;
    PluginCheckSetting setting_;
};

// The "-plugininstall <parent pid> <id>..." job: waits for the parent to end, installs the
// pending packs of the ids, starts the program again. Answers the process exit code.
int RunPluginInstallJob(const std::string& arguments);

}  // namespace plugins
