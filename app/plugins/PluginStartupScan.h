// The start-up scan of the program's plugins folder: the signature self-test, the
// revocation list, then every plugin folder through the plugin checks, each finding written
// to the plugin log. In-process plugins are not loaded by this version: one that passes every
// check is logged as verified and left unloaded.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "plugins/PluginChecks.h"

namespace plugins {

struct ScannedPlugin {
    std::string name;
    PluginVerdict verdict;
};

// The scan's opening lines: the root, the host signature, the self-test and the
// revocation list as checks found them.
void LogScanStart(const PluginChecks& checks, const std::filesystem::path& programPlugins);

// The folders in file-system order; none when the plugins folder is missing.
std::vector<ScannedPlugin> ScanProgramPlugins(const PluginCheckSetting& setting,
                                              const std::filesystem::path& programPlugins);

}  // namespace plugins
