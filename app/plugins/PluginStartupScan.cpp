/*
 * Puts each folder directly under the plugins folder through the plugin checks and writes the
 * outcome to the plugin log. ScanProgramPlugins builds one PluginChecks for the whole scan, has
 * LogScanStart report its state, then checks, logs and collects folder by folder. A refused or
 * disabled plugin does not stop the scan; its verdict is returned along with the others.
 */
#include "plugins/PluginStartupScan.h"

#include <system_error>

#include "plugins/PluginLog.h"
#include "plugins/RunRequirements.h"
#include "plugins/PublisherTrustStore.h"

namespace plugins {

namespace {

namespace fs = std::filesystem;

// The switch has no default, so a compiler can warn when a new Kind is added without a line here;
// such a Kind would otherwise pass unlogged.
void LogVerdict(const ScannedPlugin& plugin) {
    const PluginVerdict& verdict = plugin.verdict;
    switch (verdict.kind) {
    case PluginVerdict::Kind::Disabled:
        PluginLog("[plugin] " + plugin.name + " is disabled by the user, skipped");
        break;
    case PluginVerdict::Kind::NoManifest:
        PluginLog("[plugin] " + plugin.name + " has no plugin.json: release builds refuse to load it");
        break;
    case PluginVerdict::Kind::Refused: PluginLog("[plugin] " + plugin.name + " refused: " + verdict.message); break;
    case PluginVerdict::Kind::TaskPlugin:
        PluginLog("[plugin] " + plugin.name + " is a task plugin, started by the task host on demand");
        break;
    case PluginVerdict::Kind::Ready:
        PluginLog("[plugin] " + plugin.name + " manifest verified (source=" + TrustSourceName(verdict.source) +
                  ", files=" + std::to_string(verdict.manifest.files.size()) +
                  "); this version does not load in-process plugins");
        break;
    }
}

}  // namespace

void LogScanStart(const PluginChecks& checks, const fs::path& programPlugins) {
    PluginLog("=== plugin scan started root=" + programPlugins.string() + " host signature=" + kHostBuildSignature +
              " ===");
    PluginLog(checks.SelfTestPassed() ? "[plugin] signature self-test passed (Ed25519 / canonical / RFC 8032)"
                                      : "[plugin] signature self-test FAILED: " + checks.SelfTestMessage() +
                                            " (every plugin with a manifest is refused)");
    // A status other than Loaded or Invalid writes no line.
    if (checks.Revocations() == RevocationStatus::Loaded)
        PluginLog("[plugin] revocation list loaded: " + std::to_string(checks.RevocationCount()) + " entries");
    else if (checks.Revocations() == RevocationStatus::Invalid)
        PluginLog("[plugin] revocation list invalid: " + checks.RevocationError() +
                  " (every plugin is refused until a valid list arrives)");
}

std::vector<ScannedPlugin> ScanProgramPlugins(const PluginCheckSetting& setting, const fs::path& programPlugins) {
    // Built before the folder is looked at, so the self-test and the revocation list are logged
    // even when there is no plugins folder.
    const PluginChecks checks(setting);
    LogScanStart(checks, programPlugins);

    std::vector<ScannedPlugin> scanned;
    std::error_code error;
    // The error_code overloads are used throughout so that a missing or unreadable folder ends in
    // a log line and not in an exception.
    if (programPlugins.empty() || !fs::is_directory(programPlugins, error)) {
        PluginLog("[plugin] no plugins folder, skipped (normal: without plugins there are no plugin entries)");
        return scanned;
    }
    fs::directory_iterator it(programPlugins, error);
    if (error) {
        PluginLog("[plugin] the plugins folder cannot be listed: " + error.message());
        return scanned;
    }
    int ready = 0;
    // A listing error ends the loop but keeps the plugins found so far. An error from is_directory
    // below only skips that entry, because increment sets error anew before it is tested again.
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error)
            break;
        if (!it->is_directory(error))
            continue;
        ScannedPlugin plugin{it->path().filename().string(), checks.Check(it->path().filename().string(), it->path())};
        LogVerdict(plugin);
        // Task plugins are not counted: one Ready and two task plugins give "1 verified" but three
        // returned entries.
        ready += plugin.verdict.kind == PluginVerdict::Kind::Ready ? 1 : 0;
        scanned.push_back(std::move(plugin));
    }
    PluginLog("=== plugin scan finished, " + std::to_string(ready) + " verified ===");
    return scanned;
}

}  // namespace plugins
