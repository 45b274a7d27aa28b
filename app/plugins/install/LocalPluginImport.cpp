/*
 * Turns a folder the user picked into an installed task plugin in two separate steps.
 * PrepareLocalImport reads the manifest, compares it with the installed copy and fills an offer
 * for the user to judge. InstallLocalImport takes that offer later, copies the source into a
 * staging folder and checks the copy again, because the source can change between the two calls.
 * The offer is the only state they share, so the second step needs one that was prepared without a
 * refusal.
 */
#include "plugins/install/LocalPluginImport.h"

#include <algorithm>
#include <system_error>

#include "plugins/CheckHelpers.h"
#include "plugins/LocalImport.h"
#include "plugins/install/StagedFolder.h"

namespace plugins {

namespace fs = std::filesystem;

LocalImportRefusal PrepareLocalImport(const fs::path& source, const fs::path& userPlugins, LocalImportOffer& offer,
                                      std::string& message) {
    offer = LocalImportOffer();
    message.clear();
    if (!CheckLocalImport(source, offer.manifest, message))
        return LocalImportRefusal::NotAPackage;
    if (offer.manifest.pluginClass != "B")
        return LocalImportRefusal::NotATaskPlugin;
    if (userPlugins.empty())
        return LocalImportRefusal::NoUserFolder;
    offer.source = source;
    offer.destination = userPlugins / offer.manifest.id;
    PluginManifest installed;
    std::string ignored;
    std::error_code error;
    // symlink_status looks at the entry itself, so even a link that leads nowhere counts as
    // present. An installed copy whose manifest cannot be read is no refusal: installedCopyRead
    // stays false and newPermissions stays empty.
    if (fs::exists(fs::symlink_status(offer.destination, error)) &&
        ReadManifest(offer.destination, installed, ignored)) {
        offer.installedCopyRead = true;
        offer.installedKeyId = installed.publisherKeyId;
        // With "a" installed and "a", "b" asked for by the picked folder, newPermissions becomes
        // just "b". Permissions that were dropped are not reported.
        for (const std::string& permission : offer.manifest.permissions)
            if (std::find(installed.permissions.begin(), installed.permissions.end(), permission) ==
                installed.permissions.end())
                offer.newPermissions.push_back(permission);
    }
    return LocalImportRefusal::None;
}

bool CopyFolderTree(const fs::path& source, const fs::path& destination) {
    std::error_code error;
    fs::create_directories(destination, error);
    // create_directories accepts a link to a folder, so the type is read again without following
    // links; otherwise the copy could land somewhere else.
    if (error || !fs::is_directory(fs::symlink_status(destination, error)))
        return false;
    fs::directory_iterator it(source, error);
    if (error)
        return false;
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error)
            return false;
        // The type of the entry itself is read, so a link to a folder is not entered and the
        // recursion stays below source.
        const fs::file_status status = it->symlink_status(error);
        if (error)
            return false;
        const fs::path target = destination / it->path().filename();
        if (fs::is_directory(status)) {
            if (!CopyFolderTree(it->path(), target))
                return false;
        } else if (fs::is_regular_file(status)) {
            if (!fs::copy_file(it->path(), target, fs::copy_options::overwrite_existing, error) || error)
                return false;
        }
    }
    // A failed increment can leave the iterator at its end, which looks like a finished folder;
    // error tells the two apart.
    return !error;
}

bool InstallLocalImport(const LocalImportOffer& offer, const fs::path& userPlugins, std::string& message) {
    message.clear();
    const std::string& id = offer.manifest.id;
    // The destination is about to be replaced, so the offer's path is checked again to be exactly
    // the id's folder directly under userPlugins.
    if (!IsValidPluginId(id) || !IsDirectChild(userPlugins, offer.destination) || offer.destination.filename() != id)
        return Fail(message, "The plugin id does not name a folder in the user plugins folder");
    std::error_code error;
    fs::create_directories(userPlugins, error);
    const fs::path staging = MakeStagingFolder(userPlugins, "import", id);
    if (staging.empty())
        return Fail(message, "Cannot make a staging folder in " + userPlugins.string());
    // The copy carries the id as its folder name because the check requires the two to be equal.
    const fs::path staged = staging / id;
    // Once staging exists, a refusal in this function goes through here so that the folder is
    // removed.
    const auto failWith = [&](const std::string& text) {
        RemoveStagingFolder(staging);
        return Fail(message, text);
    };
    if (!CopyFolderTree(offer.source, staged))
        return failWith("Cannot copy the plugin files");
    // The folder may have changed since it was checked: the copy is what gets installed.
    PluginManifest copied;
    std::string check;
    if (!CheckLocalImport(staged, copied, check))
        return failWith("The copied plugin fails its check: " + check);
    // The copy must still be what the user agreed to: if the offer showed version 1.2 and the copy
    // says 1.3, nothing is installed.
    if (copied.id != id || copied.version != offer.manifest.version || copied.pluginClass != "B" ||
        copied.publisherKeyId != offer.manifest.publisherKeyId)
        return failWith("The plugin folder changed while it was being imported");

    return SwapStagedFolder(staging, staged, offer.destination, message);
}

}  // namespace plugins
