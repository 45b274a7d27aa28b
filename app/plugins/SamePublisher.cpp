/*
 * Compares the publisher key id in an installed plugin's manifest with the one an update carries,
 * so that a different publisher cannot replace it.
 */
#include "plugins/SamePublisher.h"

#include "plugins/CheckHelpers.h"
#include "plugins/PluginManifest.h"

namespace plugins {

std::string InstalledPublisherKeyId(const std::filesystem::path& installedFolder) {
    PluginManifest installed;
    std::string unread;
    if (installedFolder.empty() || !ReadManifest(installedFolder, installed, unread))
        return {};
    return installed.publisherKeyId;
}

bool IsSamePublisherAsInstalled(const std::filesystem::path& installedFolder, const std::string& keyId,
                                std::string& message) {
    message.clear();
    const std::string installed = InstalledPublisherKeyId(installedFolder);
    // An empty id means there is no publisher to compare with, as on a first installation, so the
    // check passes for whatever keyId is given.
    if (installed.empty() || installed == keyId)
        return true;
    return Fail(message, "The installed plugin comes from another publisher (key " + installed +
                             "); an update must come from that publisher, not from " + keyId);
}

}  // namespace plugins
