/*
 * Reads the two JSON files a plugin leaves in its work folder and treats both as untrusted input:
 * size, file type, JSON shape and value types are checked before use. The result is handled in two
 * passes. The first validates every listed output and holds it open, and the second copies from
 * those open files, so a bad entry late in the list stops the task before anything reaches the
 * user's folder. Progress goes through the same bounded reader but has no error text, because an
 * unreadable report is simply skipped.
 */
#include "plugins/tasks/TaskProtocol.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <system_error>

#include <json/reader.h>
#include <json/value.h>

#include "plugins/tasks/TaskWorkspace.h"

namespace plugins {

namespace {

namespace fs = std::filesystem;

bool ParseObject(const std::string& text, Json::Value& value) {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    std::string errors;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    // The object test matters to the callers: looking up a member by name in an array or a number
    // is an error in JsonCpp, while a missing member of an object reads as null.
    return reader->parse(text.data(), text.data() + text.size(), &value, &errors) && value.isObject();
}

// Adds text such as " network_ok=false"; a report that is absent or not a boolean adds nothing.
void AppendReport(const Json::Value& result, const char* name, std::string& message) {
    if (result[name].isBool())
        message += std::string(" ") + name + "=" + (result[name].asBool() ? "true" : "false");
}

}  // namespace

bool IsValidTaskPluginId(const std::string& id) {
    if (id.empty() || id.size() > 64 || id.find_first_not_of('.') == std::string::npos)
        return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
               c == '_';
    });
}

bool ReadTaskFile(const fs::path& path, std::string& bytes) {
    // O_NOFOLLOW refuses a link as the last component, and O_NONBLOCK keeps a FIFO of that name
    // from blocking the open. The type and size are then taken from the descriptor, so they
    // describe the very file that is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status {};
    bool ok = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0 &&
              static_cast<size_t>(status.st_size) <= kTaskFileLimit;
    if (ok) {
        bytes.resize(static_cast<size_t>(status.st_size));
        // A file that shrank since fstat gives a short read and is refused.
        ok = ::read(fd, bytes.data(), bytes.size()) == status.st_size;
    }
    ::close(fd);
    return ok;
}

bool ReadTaskResult(const fs::path& workFolder, const fs::path& outputFolder, bool overwrite, TaskResult& result) {
    std::string text;
    if (!ReadTaskFile(workFolder / "result.json", text)) {
        result.message = "the plugin exited with 0 but wrote no result.json (the protocol requires one)";
        return false;
    }
    Json::Value answer;
    if (!ParseObject(text, answer)) {
        result.message = "result.json is not valid JSON";
        return false;
    }
    if (!answer["status"].isString() || answer["status"].asString() != "ok") {
        result.message = "the plugin reported a failure: " +
                         (answer["message"].isString() ? answer["message"].asString() : std::string());
        return false;
    }
    std::error_code error;
    // create_directories answers false for a folder that already exists, so existence is tested
    // first.
    if (!outputFolder.empty() && !fs::is_directory(outputFolder, error) &&
        !fs::create_directories(outputFolder, error)) {
        result.message = "cannot create the output folder";
        return false;
    }
    const Json::Value& listed = answer["outputs"];
    if (listed.isArray() && listed.size() > kMaxTaskOutputs) {
        result.message = "the plugin listed more outputs than allowed (1000)";
        return false;
    }
    // Every output is checked, and held open, before anything is copied.
    std::vector<CheckedOutput> outputs;
    uint64_t total = 0;
    // A missing "outputs", or one that is not an array, counts as an empty list; the task can
    // still succeed.
    for (const Json::Value& element : listed.isArray() ? listed : Json::Value(Json::arrayValue)) {
        if (!element.isString())
            continue;
        std::string path;
        if (!NormaliseOutputPath(element.asString(), path)) {
            result.message = "the plugin's output path is not valid: " + element.asString();
            return false;
        }
        CheckedOutput output;
        // total runs through the whole loop, so the limit on all outputs together is applied as
        // each one is added.
        if (!CheckTaskOutput(workFolder / "out", path, total, output, result.message))
            return false;
        // symlink_status looks at the name itself, so a dangling link in the output folder is a
        // conflict as well. Finding it in this pass means that a refused task has replaced and
        // added no files.
        if (!outputFolder.empty() && !overwrite && fs::exists(fs::symlink_status(outputFolder / path, error))) {
            result.outputConflict = true;
            result.message =
                "the output folder already has a file of that name, not replaced (confirm and retry): " + path;
            return false;
        }
        outputs.push_back(std::move(output));
    }
    if (!outputFolder.empty()) {
        for (const CheckedOutput& output : outputs) {
            const fs::path destination = outputFolder / output.Path();
            fs::create_directories(destination.parent_path(), error);
            if (error) {
                result.message = "cannot create the output subfolder: " + output.Path();
                return false;
            }
            // Copies from the descriptor held since the check, so a file swapped in under the same
            // name afterwards is not what gets copied.
            if (!CopyCheckedOutput(output, destination, overwrite)) {
                result.message = "copying the plugin's output failed: " + output.Path();
                return false;
            }
            // Filled one by one, so after a failure further on the list names the files already
            // copied.
            result.copiedFiles.push_back(destination);
        }
    }
    for (const CheckedOutput& output : outputs)
        result.outputs.push_back(output.Path());
    result.ok = true;
    result.outputsFolder = workFolder / "out";
    // A successful message carries only the plugin's own reports, for example " app_container=true
    // network_ok=false", or nothing.
    result.message.clear();
    for (const char* report : {"app_container", "outside_read", "network_ok"})
        AppendReport(answer, report, result.message);
    return true;
}

bool ReadTaskProgress(const fs::path& workFolder, int& percent, std::string& message) {
    percent = 0;
    message.clear();
    std::string text;
    Json::Value progress;
    // The plugin may be writing this file at the same moment; a half-written one fails to parse
    // and answers false, and the next poll reads it again.
    if (!ReadTaskFile(workFolder / "progress.json", text) || !ParseObject(text, progress) ||
        !progress["percent"].isNumeric())
        return false;
    // Truncated and clamped as a double, because converting an out-of-range double to int is
    // undefined: 42.9 gives 42, -5 gives 0 and 1e300 gives 100.
    const double value = std::trunc(progress["percent"].asDouble());
    percent = static_cast<int>(std::clamp(value, 0.0, 100.0));
    message = progress["message"].isString() ? progress["message"].asString() : std::string();
    return true;
}

}  // namespace plugins
