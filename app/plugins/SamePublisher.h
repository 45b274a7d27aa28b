// An update replaces an installed plugin only when it comes from the publisher the installed
// copy came from: a platform certificate vouches for a publisher's key, not for the plugins
// that key may replace.
#pragma once

#include <filesystem>
#include <string>

namespace plugins {

// The publisher key id of the plugin installed in installedFolder; empty when none is
// installed there (no readable manifest, or one that names no publisher).
std::string InstalledPublisherKeyId(const std::filesystem::path& installedFolder);

// True when installedFolder holds no readable manifest, or one whose publisher key id is
// keyId; otherwise false with a message for people.
bool IsSamePublisherAsInstalled(const std::filesystem::path& installedFolder, const std::string& keyId,
                                std::string& message);

}  // namespace plugins
