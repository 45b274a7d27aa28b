#include "plugins/SamePublisher.h"

#include "plugins/CheckHelpers.h"
#include "plugins/PluginManifest.h"

namespace plugins {

bool IsSamePublisherAsInstalled(const std::filesystem::path& installedFolder, const std::string& keyId,
                                std::string& message) {
    message.clear();
    PluginManifest installed;
    std::string unread;
    if (installedFolder.empty() || !ReadManifest(installedFolder, installed, unread) ||
        installed.publisherKeyId.empty() || installed.publisherKeyId == keyId)
        return true;
    return Fail(message, "The installed plugin comes from another publisher (key " + installed.publisherKeyId +
                             "); an update must come from that publisher, not from " + keyId);
}

}  // namespace plugins
