/*
 * Runs one plugin task described by a JSON request file. RunPluginTaskCommand reads the file,
 * overlays its recognised fields on defaults and hands the request to PluginTaskHost;
 * RunPluginTaskJob wraps that for a command-line run, reporting one result line and an exit code.
 * Missing or wrongly typed fields are passed over without an error, so this layer itself rejects
 * only an unreadable file or text that is not a JSON object.
 */
#include "plugins/tasks/PluginTaskCommand.h"

#include <algorithm>
#include <cstdio>

#include <json/reader.h>
#include <json/value.h>
#include <json/writer.h>

#include "base/resources/SentenceText.h"
#include "plugins/PluginLog.h"

namespace plugins {

namespace {

constexpr uint32_t kDefaultTimeoutMs = 60000;
constexpr int64_t kShortestTimeoutMs = 5000;
constexpr int64_t kLongestTimeoutMs = 600000;

}  // namespace

bool RunPluginTaskCommand(const std::filesystem::path& requestFile, const TaskHostSetting& setting,
                          std::string& message) {
    message.clear();
    std::string text;
    if (!ReadTaskFile(requestFile, text)) {
        message = "cannot read the request file";
        return false;
    }
    Json::Value json;
    Json::CharReaderBuilder builder;
    std::string errors;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    // The object check must precede the lookups below, because indexing a JSON array or scalar by
    // name is an error in JsonCpp.
    if (!reader->parse(text.data(), text.data() + text.size(), &json, &errors) || !json.isObject()) {
        message = "the request is not valid JSON";
        return false;
    }
    TaskRequest request;
    request.keepWorkFolder = true;
    request.timeoutMs = kDefaultTimeoutMs;
    // Looking up a missing key yields a null value, which fails the type test and keeps the
    // default.
    if (json["plugin"].isString())
        request.pluginId = json["plugin"].asString();
    if (json["output"].isString())
        request.outputFolder = json["output"].asString();
    // With the limits above, 1000 becomes 5000 and 900000 becomes 600000; an absent value stays at
    // 60000.
    if (json["timeout_ms"].isIntegral())
        request.timeoutMs = static_cast<uint32_t>(
            std::clamp<int64_t>(json["timeout_ms"].asInt64(), kShortestTimeoutMs, kLongestTimeoutMs));
    if (json["keep_work"].isBool())
        request.keepWorkFolder = json["keep_work"].asBool();
    if (json["probe"].isBool())
        request.probe = json["probe"].asBool();
    if (json["overwrite"].isBool())
        request.overwrite = json["overwrite"].asBool();
    if (json["settings"].isObject()) {
        Json::StreamWriterBuilder writer;
        writer["indentation"] = "";
        // The settings travel as compact JSON text, with an empty indentation removing the line
        // breaks.
        request.settings = Json::writeString(writer, json["settings"]);
    }
    if (json["inputs"].isArray()) {
        for (const Json::Value& input : json["inputs"]) {
            // Entries that are not strings are dropped and the rest keep their order.
            if (input.isString())
                request.inputs.emplace_back(input.asString());
        }
    }
    const TaskResult result = PluginTaskHost(request, setting);
    if (!result.ok) {
        message = result.message;
        return false;
    }
    // The success text goes to the log only; message stays empty for the caller.
    PluginLog("[plugin] Task finished: " + request.pluginId + " / " +
              AsSentence(QString::fromStdString(result.message)).toStdString());
    return true;
}

int RunPluginTaskJob(const std::filesystem::path& requestFile) {
    std::string message;
    const bool ok = RunPluginTaskCommand(requestFile, ProgramTaskHostSetting(), message);
    const std::string line = std::string("[plugin] plugintask ") + (ok ? "OK" : "FAIL") + " / " +
                             AsSentence(QString::fromStdString(message)).toStdString();
    PluginLog(line);
    std::printf("%s\n", line.c_str());
    // Piped output is normally buffered, so the flush hands the line to a waiting reader now.
    std::fflush(stdout);
    return ok ? 0 : 1;
}

}  // namespace plugins
