// What a task plugin and the program exchange: the task's request and result, the
// "progress.json" the plugin may write while it runs and the "result.json" it writes before
// it exits with code 0.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace plugins {

constexpr size_t kTaskFileLimit = 1048576;
constexpr size_t kMaxTaskOutputs = 1000;

struct TaskRequest {
    std::string pluginId;
    std::vector<std::filesystem::path> inputs;
    std::filesystem::path outputFolder;  // empty: the outputs stay in the work folder
    std::string settings;                // a JSON object, or empty
    uint32_t timeoutMs = 60000;
    bool overwrite = false;
    bool probe = false;  // put a file outside the work folder and tell the plugin where
    bool keepWorkFolder = false;
    const std::atomic<bool>* cancel = nullptr;
    std::function<void(int percent, const std::string& message)> progress;
};

struct TaskResult {
    bool ok = false;
    bool cancelled = false;
    bool outputConflict = false;
    int exitCode = -1;
    std::filesystem::path workFolder;
    std::filesystem::path outputsFolder;
    std::vector<std::string> outputs;  // relative to out/, "/"-separated
    std::vector<std::filesystem::path> copiedFiles;
    std::string message;
};

// 1 to 64 ASCII letters, digits, "-", "." or "_", and not dots alone (which would name a
// folder above the work folders).
bool IsValidTaskPluginId(const std::string& id);

// Reads 1 to kTaskFileLimit bytes of a regular file (no link); false otherwise.
bool ReadTaskFile(const std::filesystem::path& path, std::string& bytes);

// Reads result.json of the work folder, checks every output, and copies them to the output
// folder when there is one; fills result.
bool ReadTaskResult(const std::filesystem::path& workFolder, const std::filesystem::path& outputFolder, bool overwrite,
                    TaskResult& result);

// The plugin's progress.json: a percent (clamped to 0 to 100) and a message.
bool ReadTaskProgress(const std::filesystem::path& workFolder, int& percent, std::string& message);

}  // namespace plugins
