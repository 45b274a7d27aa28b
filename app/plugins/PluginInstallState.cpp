/*
 * Keeps one record per plugin id in memory and carries the records between runs as a JSON file.
 * Load rebuilds the whole map from the file, callers change records through Get, and nothing
 * reaches the disk until Save writes the map out again. Reading is tolerant: a member that is
 * missing or of the wrong type falls back to its default, so one damaged field does not cost the
 * other records. Call Load before Save, because Save replaces the file with just what the map
 * holds.
 */
#include "plugins/PluginInstallState.h"

#include <memory>
#include <system_error>

#include <json/reader.h>
#include <json/writer.h>

#include "plugins/FileDigest.h"
#include "plugins/PluginFiles.h"
#include "plugins/PluginFolders.h"
#include "plugins/PluginLog.h"

namespace plugins {

namespace {

constexpr size_t kStateLimit = 4u * 1024 * 1024;

// The object is const, so looking up an absent name yields a null value instead of adding a
// member; null is not a string and gives empty text.
std::string StringOf(const Json::Value& object, const char* name) {
    const Json::Value& member = object[name];
    return member.isString() ? member.asString() : std::string();
}

PluginStateRecord ReadRecord(const Json::Value& object) {
    PluginStateRecord record;
    if (!object.isObject())
        return record;
    record.declinedSha = StringOf(object, "declined_sha");
    // A number that does not fit the type, or has a fraction, counts as 0, because asInt would
    // throw on it.
    record.failCount = object["fail_count"].isInt() ? object["fail_count"].asInt() : 0;
    record.retryAfter = object["retry_after"].isInt64() ? object["retry_after"].asInt64() : 0;
    record.installedVersion = StringOf(object, "installed_version");
    record.installedTitle = StringOf(object, "installed_title");
    const Json::Value& pending = object["pending"];
    if (pending.isObject()) {
        record.pending.launched = pending["launched"].isBool() && pending["launched"].asBool();
        record.pending.dllSha = StringOf(pending, "dll_sha");
        record.pending.packPath = StringOf(pending, "pack_path");
        record.pending.packSha = StringOf(pending, "pack_sha");
        record.pending.version = StringOf(pending, "version");
        record.pending.title = StringOf(pending, "title");
    }
    return record;
}

// Fields at their default are left out, and ReadRecord restores the same defaults, so a default
// record is written as {} and reads back equal.
Json::Value WriteRecord(const PluginStateRecord& record) {
    Json::Value object(Json::objectValue);
    if (!record.declinedSha.empty())
        object["declined_sha"] = record.declinedSha;
    if (record.failCount != 0)
        object["fail_count"] = record.failCount;
    if (record.retryAfter != 0)
        object["retry_after"] = static_cast<Json::Int64>(record.retryAfter);
    if (!record.installedVersion.empty())
        object["installed_version"] = record.installedVersion;
    if (!record.installedTitle.empty())
        object["installed_title"] = record.installedTitle;
    // A pending part with neither a library hash nor a pack path is not written, so its version,
    // title and launched flag would not survive a save and load.
    if (record.pending.IsPending()) {
        Json::Value& pending = object["pending"];
        pending["launched"] = record.pending.launched;
        pending["dll_sha"] = record.pending.dllSha;
        pending["pack_path"] = record.pending.packPath;
        pending["pack_sha"] = record.pending.packSha;
        pending["version"] = record.pending.version;
        pending["title"] = record.pending.title;
    }
    return object;
}

}  // namespace

std::filesystem::path InstallStatePath() {
    const std::filesystem::path folder = GetPluginStateFolder();
    return folder.empty() ? std::filesystem::path() : folder / "plugins.state.json";
}

std::filesystem::path PluginLibraryPath(const std::string& id) { return GetProgramPluginsFolder() / id / (id + ".so"); }

PluginInstallState::LoadResult PluginInstallState::Load(const std::filesystem::path& path) {
    // Cleared before the first return, so a failed load cannot leave records from an earlier one
    // behind.
    records_.clear();
    std::string bytes;
    if (path.empty() || ReadWholeFile(path, kStateLimit, bytes) != ReadResult::Ok || bytes.empty())
        return LoadResult::Absent;
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value parsed;
    std::string error;
    // Text such as [] parses well but is no object, and looking up a member by name in it would
    // fail, so it counts as unparsable too.
    if (!reader->parse(bytes.data(), bytes.data() + bytes.size(), &parsed, &error) || !parsed.isObject()) {
        PluginLog(
            "[plugin] the install state file could not be parsed; starting from an empty state (an install offer may "
            "appear once more)");
        return LoadResult::Unparsable;
    }
    const Json::Value& root = parsed;
    const Json::Value& plugins = root["plugins"];
    if (plugins.isObject()) {
        // An id whose value is not an object still gets a record, filled with defaults.
        for (const std::string& id : plugins.getMemberNames())
            records_[id] = ReadRecord(plugins[id]);
    }
    return LoadResult::Loaded;
}

bool PluginInstallState::Save(const std::filesystem::path& path) const {
    if (path.empty())
        return false;
    Json::Value root(Json::objectValue);
    root["version"] = 1;
    root["plugins"] = Json::Value(Json::objectValue);
    for (const auto& [id, record] : records_)
        root["plugins"][id] = WriteRecord(record);
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    writer["emitUTF8"] = true;
    std::error_code error;
    // The error is not examined here: if the folder is still missing, opening the temporary file
    // below fails and Save returns false.
    std::filesystem::create_directories(path.parent_path(), error);
    if (!WriteFileReplacing(path, Json::writeString(writer, root) + "\n")) {
        PluginLog(
            "[plugin] the install state could not be written (writing the temporary file or replacing the old file "
            "failed)");
        return false;
    }
    return true;
}

void PluginInstallState::DeclineInstalledVersion(const std::string& id, const std::filesystem::path& libraryPath,
                                                 const std::filesystem::path& statePath) {
    const std::string sha = FileSha256Hex(libraryPath);
    // Get adds a record when the id has none. When no hash could be computed, a hash declined
    // earlier stays in place, while the installed version and title are forgotten either way. The
    // pending part is left untouched.
    PluginStateRecord& record = Get(id);
    if (!sha.empty())
        record.declinedSha = sha;
    record.installedVersion.clear();
    record.installedTitle.clear();
    Save(statePath);
    PluginLog("[plugin] " + id +
              (sha.empty() ? " recorded (no sha256 computed, the offer may appear once more)"
                           : " recorded: this version will not be offered again"));
}

}  // namespace plugins
