/*
 * Turns the user's settings text into the object the plugin will see. The schema decides which
 * values are paths to copy; every other value passes through unchanged, whether or not the schema
 * mentions it. For a path, the file or folder is copied under the work folder and the value is
 * rewritten in place, so the final text is written only after all copies have succeeded. A failure
 * leaves partial copies behind, and the caller is expected to discard the work folder.
 */
#include "plugins/tasks/TaskSettings.h"

#include <system_error>

#include <json/reader.h>
#include <json/value.h>
#include <json/writer.h>

namespace plugins {

namespace {

namespace fs = std::filesystem;

// Text that parses but is not an object, such as [1] or 5, is refused, since the code below looks
// members up by name.
bool ParseObject(const std::string& text, Json::Value& value) {
    Json::CharReaderBuilder builder;
    std::string errors;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    return reader->parse(text.data(), text.data() + text.size(), &value, &errors) && value.isObject();
}

std::string Compact(const Json::Value& value) {
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    return Json::writeString(writer, value);
}

// What one "dir" setting has used so far. It is passed by reference through the recursion, so the
// limits hold for the whole tree and not for each subfolder.
struct FolderBudget {
    uint64_t bytes = 0;
    int files = 0;
};

// Copies depth first and stops at the first problem, with the reason in message; what was copied
// up to then stays.
bool CopySettingsFolder(const fs::path& from, const fs::path& to, FolderBudget& budget, std::string& message) {
    const std::string overLimit = "a settings folder passes its limit (256 MiB / 2000 files)";
    std::error_code error;
    fs::create_directories(to, error);
    if (error) {
        message = "cannot create a settings subfolder";
        return false;
    }
    fs::directory_iterator it(from, error);
    if (error) {
        message = "cannot read a settings folder";
        return false;
    }
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error) {
            message = "cannot read a settings folder";
            return false;
        }
        // The entry's own status, not that of a link's target: one link anywhere in the tree
        // refuses the whole setting, so the copy cannot reach outside the chosen folder through
        // it.
        const fs::file_status status = it->symlink_status(error);
        if (fs::is_symlink(status)) {
            message = "a settings folder may not hold links";
            return false;
        }
        // Entries that are neither folders nor regular files, such as sockets and FIFOs, match no
        // branch and are left out without an error.
        if (fs::is_directory(status)) {
            if (!CopySettingsFolder(it->path(), to / it->path().filename(), budget, message))
                return false;
        } else if (fs::is_regular_file(status)) {
            // Counted before the copy, so the file that passes a limit is not written: with small
            // files, number 2000 is copied and number 2001 ends the task.
            budget.bytes += it->file_size(error);
            if (++budget.files > kSettingsFolderFiles || budget.bytes > kSettingsFolderLimit) {
                message = overLimit;
                return false;
            }
            if (!fs::copy_file(it->path(), to / it->path().filename(), fs::copy_options::overwrite_existing, error)) {
                message = "copying a settings file failed";
                return false;
            }
        }
    }
    return true;
}

// Copies one "file" or "dir" value into settings/<name>; value becomes the copy's path.
bool CopySetting(const fs::path& workFolder, const std::string& name, bool folder, Json::Value& value,
                 std::string& message) {
    const fs::path source = value.asString();
    const fs::path destination = workFolder / "settings" / name;
    std::error_code error;
    // Like the entries of a folder, the chosen path itself may not be a link; the status below is
    // then neither a regular file nor a directory.
    const fs::file_status status = fs::symlink_status(source, error);
    if (!folder) {
        if (!fs::is_regular_file(status)) {
            message = "a setting is not a regular file: " + name;
            return false;
        }
        // A file whose size cannot be read is refused together with one over the limit.
        if (fs::file_size(source, error) > kSettingsFileLimit || error) {
            message = "a settings file passes its limit (1 GiB): " + name;
            return false;
        }
        fs::create_directories(destination, error);
        if (!fs::copy_file(source, destination / source.filename(), fs::copy_options::overwrite_existing, error)) {
            message = "copying a settings file failed: " + source.filename().string();
            return false;
        }
        // The plugin gets a path inside its work folder in place of the user's: for a setting
        // "model", "/data/nets/a.bin" becomes "settings/model/a.bin". The file keeps its own name
        // and extension.
        value = "settings/" + name + "/" + source.filename().string();
        return true;
    }
    if (!fs::is_directory(status)) {
        message = "a setting is not a regular folder: " + name;
        return false;
    }
    // A new budget for each setting, so two folders of 200 MiB each both pass.
    FolderBudget budget;
    if (!CopySettingsFolder(source, destination, budget, message))
        return false;
    value = "settings/" + name;
    return true;
}

}  // namespace

bool PrepareTaskSettings(const fs::path& workFolder, const PluginManifest& manifest, const std::string& settings,
                         std::string& prepared, std::string& message) {
    // Checked on the raw text, before the parser spends memory on it.
    if (settings.size() > kSettingsTextLimit) {
        message = "the settings pass 1 MiB";
        return false;
    }
    Json::Value values(Json::objectValue);
    if (!settings.empty() && !ParseObject(settings, values)) {
        message = "the settings are not a JSON object";
        return false;
    }
    Json::Value schema;
    // Without a schema no setting is known to be a path, so the values go through as they are.
    if (!manifest.settingsSchema.empty()) {
        if (!ParseObject(manifest.settingsSchema, schema)) {
            message = "the settings schema cannot be read";
            return false;
        }
        const Json::Value& properties = schema["properties"];
        // Bounds the loop below, and with it the number of copies a manifest can ask for.
        if (properties.isObject() && properties.size() > kSettingsSchemaItems) {
            message = "the settings schema has more items than allowed (64)";
            return false;
        }
        // The loop runs over the schema's names, not the user's, and getMemberNames returns a list
        // of its own, so values can be changed on the way.
        for (const std::string& name :
             properties.isObject() ? properties.getMemberNames() : std::vector<std::string>{}) {
            const Json::Value& definition = properties[name];
            const std::string type =
                definition.isObject() && definition["type"].isString() ? definition["type"].asString() : std::string();
            // A definition that is not an object, or has no text type, gives an empty type and is
            // passed over here.
            if (type != "file" && type != "dir")
                continue;
            // A setting's name becomes a folder name: only plain names are copied.
            if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") {
                message = "the settings schema names a setting that cannot be a folder: " + name;
                return false;
            }
            // Three cases: a non-empty text is a path to copy, any other value present is dropped,
            // and an absent one matters only when the schema requires it.
            if (values.isMember(name) && values[name].isString() && !values[name].asString().empty()) {
                if (!CopySetting(workFolder, name, type == "dir", values[name], message))
                    return false;
            } else if (values.isMember(name)) {
                // An empty text or a value of another type names nothing to copy, so the plugin
                // sees the setting as absent.
                values.removeMember(name);
            } else if (definition["required"].isBool() && definition["required"].asBool()) {
                message = "a required setting is missing: " + name;
                return false;
            }
        }
    }
    prepared = Compact(values);
    return true;
}

}  // namespace plugins
