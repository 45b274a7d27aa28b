// Importing a task plugin from a folder the user picked: what the user is shown before
// deciding (identity, key, permissions, what changed since the installed copy), and the
// install itself, which copies into a staging folder beside the destination, checks the copy
// again and only then swaps it in, so a failure at any step leaves the installed copy as it was.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "plugins/PluginManifest.h"

namespace plugins {

struct LocalImportOffer {
    PluginManifest manifest;                  // the checked manifest of the picked folder
    std::filesystem::path source;             // the picked folder
    std::filesystem::path destination;        // <user plugins>/<id>
    bool installedCopyRead = false;           // a plugin of this id is installed and its manifest was read
    std::string installedKeyId;               // its publisher key id
    std::vector<std::string> newPermissions;  // asked by this version, not by the installed one
};

enum class LocalImportRefusal { None, NotAPackage, NotATaskPlugin, NoUserFolder };

// Checks the picked folder as a local package (signed by the key it declares, complete, id
// equal to the folder name), requires a task plugin, and compares it with the installed copy.
LocalImportRefusal PrepareLocalImport(const std::filesystem::path& source, const std::filesystem::path& userPlugins,
                                      LocalImportOffer& offer, std::string& message);

// Copies the files and folders below source into destination (made as needed); links are
// never followed nor copied. False at the first failure.
bool CopyFolderTree(const std::filesystem::path& source, const std::filesystem::path& destination);

// Installs the offer: a copy in a staging folder under the user plugins folder is checked as
// a local package of the same id, key and version, then replaces the destination (the old
// copy is removed only once the new one is in place). False with a message leaves the
// destination as it was and no staging folder behind.
bool InstallLocalImport(const LocalImportOffer& offer, const std::filesystem::path& userPlugins, std::string& message);

}  // namespace plugins
