/*
 * Takes one task request through a fixed sequence in which the first step that fails writes the
 * result's message and ends the run. The id is validated before it is used in a path, the plugin
 * is verified, and a fresh work folder is filled with the package copy, the inputs, the settings
 * and finally request.json, which refers to those copies. The sandbox then runs the copied entry
 * program, and the exit state decides between an error, a counted failure and reading result.json.
 * A local guard owns the work folder throughout, so an early return deletes it and only the
 * success path can release it.
 */
#include "plugins/tasks/PluginTaskHost.h"

#include <system_error>

#include <json/reader.h>
#include <json/value.h>
#include <json/writer.h>

#include "base/settings/Settings.h"
#include "base/settings/SettingsTable.h"
#include "platform/sandbox/SandboxedProcess.h"
#include "plugins/PackageCheck.h"
#include "plugins/PluginFolders.h"
#include "plugins/PluginListFiles.h"
#include "plugins/tasks/TaskFailureCounter.h"
#include "plugins/tasks/TaskSettings.h"
#include "plugins/tasks/TaskWorkspace.h"

namespace plugins {

namespace {

namespace fs = std::filesystem;

constexpr char kProbeBytes[] = "pelcaro-outside-probe";

std::string Compact(const Json::Value& value) {
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    return Json::writeString(writer, value);
}

// The "e" in the mode sets close-on-exec, so a child process does not inherit the handle. fclose
// stands first in the return expression, so the file is closed after a short write too, and an
// error while flushing counts as a failure.
bool WriteWholeFile(const fs::path& path, const std::string& bytes) {
    FILE* file = std::fopen(path.c_str(), "wbe");
    if (!file)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

// The plugin's verified folder and manifest; message says why there is none.
bool VerifyTaskPlugin(const TaskRequest& request, const TaskHostSetting& setting, fs::path& folder,
                      PluginManifest& manifest, std::string& message) {
    // folder is set even when the check then fails; manifest is filled only on success.
    folder = ResolvePluginFolder(request.pluginId, setting.programPlugins, setting.userPlugins);
    const PluginChecks checks(setting.checks);
    PluginVerdict verdict = checks.Check(request.pluginId, folder);
    switch (verdict.kind) {
    case PluginVerdict::Kind::Disabled: message = "the plugin is disabled by the user"; return false;
    case PluginVerdict::Kind::NoManifest:
    case PluginVerdict::Kind::Refused: message = "package check failed: " + verdict.message; return false;
    // Ready means that the package is accepted but belongs to another class of plugin, so the
    // message names the class to tell it from a failed check.
    case PluginVerdict::Kind::Ready:
        message = "not a task plugin (class=" + verdict.manifest.pluginClass + ")";
        return false;
    case PluginVerdict::Kind::TaskPlugin: break;
    }
    // Both checks write their reason into message, which is then given the same prefix as a
    // refused verdict. The manifest is moved out only after both have passed.
    if (!CheckPackageFiles(folder, verdict.manifest, message) || !CheckPackageTree(folder, verdict.manifest, message)) {
        message = "package check failed: " + message;
        return false;
    }
    manifest = std::move(verdict.manifest);
    return true;
}

// Paths in the request are relative to the work folder, for example "in/input0.pdf" and "out".
// settings is the text PrepareTaskSettings has already written as a compact object; an empty text
// gives {}.
bool WriteRequest(const fs::path& workFolder, const std::vector<std::string>& inputs, const std::string& settings) {
    Json::Value request(Json::objectValue);
    request["inputs"] = Json::Value(Json::arrayValue);
    for (const std::string& input : inputs)
        request["inputs"].append(input);
    request["output"] = "out";
    Json::Value settingsObject(Json::objectValue);
    if (!settings.empty()) {
        Json::CharReaderBuilder builder;
        std::string errors;
        const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        reader->parse(settings.data(), settings.data() + settings.size(), &settingsObject, &errors);
    }
    request["settings"] = settingsObject;
    return WriteWholeFile(workFolder / "request.json", Compact(request));
}

// Describes the run: the work folder is the sandbox's folder, with pkg inside it read-only. The
// home, temporary and XDG variables all point at the work folder's temp, so a program that follows
// them puts its files where they go away with the run.
platform::SandboxRequest SandboxRequestFor(const TaskRequest& request, const TaskHostSetting& setting,
                                           const fs::path& work, const fs::path& entry, const fs::path& probe) {
    platform::SandboxRequest sandbox;
    sandbox.program = entry;
    sandbox.arguments = {"--request", (work / "request.json").string(), "--work", work.string()};
    if (!probe.empty())
        sandbox.arguments.insert(sandbox.arguments.end(), {"--outside", probe.string()});
    sandbox.workFolder = work;
    sandbox.readOnlyFolder = work / "pkg";
    const std::string temp = (work / "temp").string();
    for (const char* name :
         {"HOME", "TMPDIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"})
        sandbox.environment.emplace_back(name, temp);
    sandbox.environment.emplace_back("PATH", "/usr/bin:/bin");
    if (!probe.empty())
        sandbox.environment.emplace_back("PELCARO_OUTSIDE_PROBE", probe.string());
    sandbox.timeoutMs = request.timeoutMs;
    sandbox.cancel = request.cancel;
    sandbox.limits.diskBytes = setting.diskBudget;
    if (request.progress) {
        // The callback keeps the last report in its own state and passes on only changes. It
        // starts at -1, which a percent clamped to 0 to 100 can never equal, so the first readable
        // progress is always reported. request is held by reference and must outlive the run,
        // which it does because PluginTaskHost waits for the outcome.
        sandbox.onWatch = [&request, work, last = std::pair<int, std::string>{-1, {}}]() mutable {
            std::pair<int, std::string> now;
            if (ReadTaskProgress(work, now.first, now.second) && now != last) {
                last = now;
                request.progress(now.first, now.second);
            }
        };
    }
    return sandbox;
}

// Removes the work folder of a run when it goes, unless the run hands it over.
class WorkFolderCleanup {
public:
    explicit WorkFolderCleanup(fs::path folder) : folder_(std::move(folder)) {}
    ~WorkFolderCleanup() {
        std::error_code error;
        if (!folder_.empty())
            fs::remove_all(folder_, error);
    }
    WorkFolderCleanup(const WorkFolderCleanup&) = delete;
    WorkFolderCleanup& operator=(const WorkFolderCleanup&) = delete;
    // An empty path is the mark of a folder handed over; the destructor then deletes nothing.
    void Keep() { folder_.clear(); }

private:
    fs::path folder_;
};

}  // namespace

TaskHostSetting ProgramTaskHostSetting() {
    Settings settings;
    // The setting counts MiB: 512 becomes 512 << 20 = 536870912 bytes. The cast comes before the
    // shift so that large values are shifted in 64 bits.
    const uint64_t budget = static_cast<uint64_t>(settings.Read(setting::kPluginTaskDiskBudget)) << 20;
    return {PluginChecks::ProgramSetting(), GetProgramPluginsFolder(), GetUserPluginsFolder(), TaskWorkBase(), budget};
}

TaskResult PluginTaskHost(const TaskRequest& request, const TaskHostSetting& setting) {
    TaskResult result;
    const fs::path& state = setting.checks.stateFolder;
    if (request.pluginId.empty()) {
        result.message = "the plugin id is empty";
        return result;
    }
    if (!IsValidTaskPluginId(request.pluginId)) {
        result.message = "the plugin id is not valid (letters, digits, dots, underscores and hyphens only)";
        return result;
    }
    fs::path pluginFolder;
    PluginManifest manifest;
    if (!VerifyTaskPlugin(request, setting, pluginFolder, manifest, result.message))
        return result;

    // An empty base stays empty instead of becoming a relative path made of the id alone;
    // MakeWorkFolder then refuses it and the task ends with a message.
    const fs::path workRoot = setting.workBase.empty() ? fs::path() : setting.workBase / request.pluginId;
    // Old folders go before the new one exists, so there is none to exempt.
    PruneWorkFolders(workRoot, {});
    const fs::path work = MakeWorkFolder(workRoot);
    if (work.empty()) {
        result.message = "cannot create the sandbox work folder";
        return result;
    }
    // Only a task that succeeds leaves its work folder behind, and only when asked to.
    WorkFolderCleanup cleanup(work);
    std::vector<std::string> inputs;
    std::string settings;
    // The package comes first, so a plugin whose files changed is refused before any user file is
    // copied. Each call sets the message itself, and the guard above removes whatever was already
    // copied.
    if (!CopyPackageFiles(pluginFolder, manifest, work / "pkg", result.message) ||
        !CopyTaskInputs(request.inputs, work / "in", inputs, result.message) ||
        !PrepareTaskSettings(work, manifest, request.settings, settings, result.message))
        return result;
    if (!WriteRequest(work, inputs, settings)) {
        result.message = "cannot write request.json";
        return result;
    }
    // The probe lies beside the work folder, in the plugin's work root, so it is outside what the
    // sandbox is given as its folder. It is deleted right after the run, whatever the outcome.
    const fs::path probe = request.probe ? workRoot / "outside-probe.txt" : fs::path();
    if (!probe.empty())
        WriteWholeFile(probe, kProbeBytes);
    // Dereferenced without a test because CopyPackageFiles has already failed for an entry name
    // that gives no path in pkg.
    const fs::path entry = *ManifestPathInFolder(work / "pkg", manifest.entryExe);
    const platform::SandboxOutcome outcome =
        platform::RunSandboxedProcess(SandboxRequestFor(request, setting, work, entry, probe));
    std::error_code error;
    if (!probe.empty())
        fs::remove(probe, error);

    result.exitCode = outcome.exitCode;
    // Only a timeout or a passed limit counts against the plugin here. A cancelled run, or one
    // that stopped for another reason, leaves the count as it was.
    if (!outcome.ranToEnd) {
        result.message = outcome.message;
        result.cancelled = outcome.stop == platform::SandboxStop::Cancelled;
        if (outcome.stop == platform::SandboxStop::TimedOut || outcome.stop == platform::SandboxStop::LimitExceeded)
            CountTaskFailure(state, request.pluginId, result.message);
        return result;
    }
    if (outcome.exitCode != 0) {
        result.message = "the plugin exited with code " + std::to_string(outcome.exitCode);
        CountTaskFailure(state, request.pluginId, result.message);
        return result;
    }
    // An output conflict comes from the user's folder, not from the plugin, so it is not counted.
    // The outputs folder is cleared because the guard is about to delete it.
    if (!ReadTaskResult(work, request.outputFolder, request.overwrite, result)) {
        if (!result.outputConflict)
            CountTaskFailure(state, request.pluginId, result.message);
        result.outputsFolder.clear();
        return result;
    }
    // Any success ends the streak: failure, failure, success, failure leaves a count of 1.
    SetFailureCount(state, request.pluginId, 0);
    // With an output folder the outputs are already copied there, so the work folder may go unless
    // the caller wants it. Without one the work folder holds the only outputs, so it is kept even
    // when keepWorkFolder is false.
    if (!request.keepWorkFolder && !request.outputFolder.empty()) {
        result.outputsFolder.clear();
        return result;
    }
    cleanup.Keep();
    result.workFolder = work;
    return result;
}

}  // namespace plugins
