// Runs one task of a task plugin from start to end: checks the plugin, prepares a fresh work
// folder (package, inputs, settings, request.json), runs the entry program in the sandbox,
// reads its result and takes its outputs, and counts the plugin's failures. The work folder
// of a failed task is removed. Blocks the calling thread; reports every failure in the
// result, never by throwing.
#pragma once

#include <cstdint>
#include <filesystem>

#include "platform/sandbox/SandboxedProcess.h"
#include "plugins/PluginChecks.h"
#include "plugins/tasks/TaskProtocol.h"

namespace plugins {

// Where the task host looks and what it holds the plugin against.
struct TaskHostSetting {
    PluginCheckSetting checks;
    std::filesystem::path programPlugins;
    std::filesystem::path userPlugins;
    std::filesystem::path workBase;                      // the plugins' work roots
    uint64_t diskBudget = platform::kDefaultDiskBudget;  // what one task may write
};

// The task host of this program: its checks and its folders.
TaskHostSetting ProgramTaskHostSetting();

TaskResult PluginTaskHost(const TaskRequest& request, const TaskHostSetting& setting);

}  // namespace plugins
