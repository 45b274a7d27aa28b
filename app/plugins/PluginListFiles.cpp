/*
 * Keeps two plain text lists of plugin ids, the disabled ones and those marked for removal, and
 * carries out the removals. Each change reads the whole list, edits it in memory and writes it
 * back whole; nothing is cached between calls. Marking a plugin just records its id, and
 * ProcessPendingUninstalls later deletes the folders and keeps the ids it could not finish.
 * Changes are not locked against each other, so two overlapping edits of one list can lose one of
 * them.
 */
#include "plugins/PluginListFiles.h"

#include <algorithm>
#include <system_error>

#include "plugins/PluginFiles.h"
#include "plugins/PluginLog.h"
#include "plugins/PluginManifest.h"

namespace plugins {

namespace {

constexpr size_t kListLimit = 262144;

// For "  abc\r" the first kept character is at 2 and the last at 4, so 4 - 2 + 1 = 3 characters
// remain: "abc". A text of blanks alone gives an empty string.
std::string Trimmed(const std::string& text) {
    const char* blanks = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool SameId(const std::string& a, const std::string& b) {
    // The form with both end iterators also compares lengths, so a prefix does not match. Folding
    // by hand keeps the result independent of the locale and leaves bytes outside A to Z alone.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return fold(x) == fold(y);
    });
}

void WriteListLogged(const std::filesystem::path& file, const std::vector<std::string>& ids) {
    if (!WritePluginListFile(file, ids))
        PluginLog("[plugin] the state list could not be written: " + file.filename().string());
}

}  // namespace

std::vector<std::string> ReadPluginListFile(const std::filesystem::path& file) {
    std::vector<std::string> ids;
    std::string bytes;
    if (file.empty() || ReadWholeFile(file, kListLimit, bytes) != ReadResult::Ok)
        return ids;
    size_t start = 0;
    while (start < bytes.size()) {
        // Without a further LF, find returns npos and min clamps it to the size, so a last line
        // with no line end is still read. For "a\r\nb" the pieces are "a\r", trimmed to "a", and
        // "b"; the start then becomes 5, past the size of 4.
        const size_t end = std::min(bytes.find('\n', start), bytes.size());
        const std::string id = Trimmed(bytes.substr(start, end - start));
        if (!id.empty())
            ids.push_back(id);
        start = end + 1;
    }
    return ids;
}

bool WritePluginListFile(const std::filesystem::path& file, const std::vector<std::string>& ids) {
    if (file.empty())
        return false;
    std::string text;
    // ReadPluginListFile trims the CR away again. An empty list writes an empty file, which reads
    // back as no ids.
    for (const std::string& id : ids)
        text += id + "\r\n";
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    return WriteFileReplacing(file, text);
}

bool PluginListContains(const std::vector<std::string>& ids, const std::string& id) {
    return std::any_of(ids.begin(), ids.end(), [&id](const std::string& listed) { return SameId(listed, id); });
}

bool IsPluginDisabled(const std::filesystem::path& stateFolder, const std::string& id) {
    return !stateFolder.empty() && PluginListContains(ReadPluginListFile(stateFolder / kDisabledListName), id);
}

void SetPluginDisabled(const std::filesystem::path& stateFolder, const std::string& id, bool disable) {
    if (!IsValidPluginId(id) || stateFolder.empty())
        return;
    const std::filesystem::path file = stateFolder / kDisabledListName;
    std::vector<std::string> ids = ReadPluginListFile(file);
    // Matching entries go first in both cases, so disabling twice, or with different letter case,
    // leaves a single entry in the spelling given last.
    std::erase_if(ids, [&id](const std::string& listed) { return SameId(listed, id); });
    if (disable)
        ids.push_back(id);
    WriteListLogged(file, ids);
    PluginLog("[plugin] " + id + (disable ? " disabled" : " enabled") + " (**takes effect at the next start**)");
}

void MarkPluginForUninstall(const std::filesystem::path& stateFolder, const std::string& id) {
    if (!IsValidPluginId(id) || stateFolder.empty())
        return;
    const std::filesystem::path pendingFile = stateFolder / kPendingRemoveListName;
    std::vector<std::string> pending = ReadPluginListFile(pendingFile);
    if (!PluginListContains(pending, id)) {
        pending.push_back(id);
        WriteListLogged(pendingFile, pending);
    }
    const std::filesystem::path disabledFile = stateFolder / kDisabledListName;
    std::vector<std::string> disabled = ReadPluginListFile(disabledFile);
    // The disabled entry is dropped along with the marking, so a plugin installed later under the
    // same id does not start out switched off. The file is rewritten only when something was
    // removed.
    if (std::erase_if(disabled, [&id](const std::string& listed) { return SameId(listed, id); }) > 0)
        WriteListLogged(disabledFile, disabled);
    PluginLog("[plugin] " + id + " marked for removal (**deleted at the next start**)");
}

void ProcessPendingUninstalls(const std::filesystem::path& stateFolder, const std::filesystem::path& programPlugins,
                              const std::filesystem::path& userPlugins) {
    if (stateFolder.empty() || (programPlugins.empty() && userPlugins.empty()))
        return;
    const std::filesystem::path file = stateFolder / kPendingRemoveListName;
    const std::vector<std::string> pending = ReadPluginListFile(file);
    if (pending.empty())
        return;
    std::vector<std::string> remaining;
    for (const std::string& id : pending) {
        std::error_code error;
        if (!IsValidPluginId(id)) {
            // never joined to a path: it could name something outside the plugins folder
            remaining.push_back(id);
            continue;
        }
        // Both flags cover the two roots together: a plugin may have a copy in each, and its id
        // stays listed while either copy is left.
        bool left = false;
        bool found = false;
        for (const std::filesystem::path& root : {programPlugins, userPlugins}) {
            if (root.empty())
                continue;
            const std::filesystem::path folder = root / id;
            // symlink_status looks at the link itself, so a link whose target is gone is still
            // found and removed. A regular file under that name is passed over.
            const std::filesystem::file_status status = std::filesystem::symlink_status(folder, error);
            if (!std::filesystem::is_directory(status) && !std::filesystem::is_symlink(status))
                continue;
            found = true;
            if (DeleteFolderTree(folder))
                PluginLog("[plugin] uninstalled: " + id);
            else
                PluginLog("[plugin] uninstalling " + id + " failed; it is tried again at the next start");
            // The disk decides rather than the result of the deletion: an id is kept only while
            // something still stands at the path.
            left = left || std::filesystem::exists(std::filesystem::symlink_status(folder, error));
        }
        if (!found)
            PluginLog("[plugin] the folder of " + id + ", marked for removal, is already gone (skipped)");
        if (left)
            remaining.push_back(id);
    }
    // The remaining ids are a subset of the pending ones, so equal sizes mean nothing changed and
    // the write is skipped. With three marked and one stuck, 1 < 3 and the list is rewritten with
    // that one.
    if (remaining.size() < pending.size())
        WriteListLogged(file, remaining);
}

bool DeleteFolderTree(const std::filesystem::path& folder) {
    if (folder.empty())
        return false;
    std::error_code error;
    // A folder that is already missing is no error for remove_all, so the function then returns
    // true.
    std::filesystem::remove_all(folder, error);
    return !error && !std::filesystem::exists(std::filesystem::symlink_status(folder, error));
}

}  // namespace plugins
