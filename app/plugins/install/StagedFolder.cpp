/*
 * Makes hidden staging folders and swaps a finished copy into place by renames. A caller takes a
 * folder from MakeStagingFolder, fills it, then hands it to SwapStagedFolder, which uses it up: it
 * is removed on success and on failure alike.
 */
#include "plugins/install/StagedFolder.h"

#include <system_error>

#include "plugins/CheckHelpers.h"
#include "plugins/PluginListFiles.h"

namespace plugins {

namespace {

namespace fs = std::filesystem;

constexpr int kStagingAttempts = 100;

}  // namespace

fs::path MakeStagingFolder(const fs::path& parent, const std::string& purpose, const std::string& id) {
    for (int attempt = 0; attempt < kStagingAttempts; ++attempt) {
        const fs::path folder = parent / ("." + purpose + "-" + id + "-" + std::to_string(attempt));
        std::error_code error;
        // create_directory answers false for a folder that already exists, so a leftover is never
        // reused and the next number is tried.
        if (fs::create_directory(folder, error) && !error)
            return folder;
    }
    return {};
}

bool IsDirectChild(const fs::path& parent, const fs::path& child) {
    // The name needs its own test: "p/.." has the parent "p" and would otherwise pass.
    return child.parent_path().lexically_normal() == parent.lexically_normal() && child.filename() != ".." &&
           child.filename() != "." && !child.filename().empty();
}

bool SwapStagedFolder(const fs::path& staging, const fs::path& staged, const fs::path& destination,
                      std::string& message) {
    std::error_code error;
    const fs::path previous = staging / (destination.filename().string() + ".old");
    const bool hadCopy = fs::exists(fs::symlink_status(destination, error));
    if (hadCopy) {
        fs::rename(destination, previous, error);
        if (error) {
            RemoveStagingFolder(staging);
            return Fail(message, "Cannot move the installed copy aside: " + error.message());
        }
    }
    fs::rename(staged, destination, error);
    if (error) {
        // A separate code, so the message below still gives the reason of the failed move.
        std::error_code restore;
        if (hadCopy)
            fs::rename(previous, destination, restore);
        RemoveStagingFolder(staging);
        return Fail(message, "Cannot move the new copy in place: " + error.message());
    }
    RemoveStagingFolder(staging);
    return true;
}

void RemoveStagingFolder(const fs::path& staging) {
    if (!staging.empty())
        DeleteFolderTree(staging);
}

}  // namespace plugins
