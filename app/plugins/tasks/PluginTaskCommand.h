// The "-plugintask" mode: one task plugin run from a JSON request file, without a window.
#pragma once

#include <filesystem>
#include <string>

#include "plugins/tasks/PluginTaskHost.h"

namespace plugins {

// Reads the request file and runs the task; message is the failure's (empty on success).
bool RunPluginTaskCommand(const std::filesystem::path& requestFile, const TaskHostSetting& setting,
                          std::string& message);

// The mode's whole job: runs the task, logs "[plugin] plugintask OK|FAIL / message" and
// answers the process exit code (0 or 1).
int RunPluginTaskJob(const std::filesystem::path& requestFile);

}  // namespace plugins
