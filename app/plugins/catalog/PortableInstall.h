// Installing a task plugin straight from the catalog: each of its package files is
// downloaded into a staging folder beside the user plugins folder, its size and hash checked,
// the staged folder checked like an installed plugin, and only then swapped in for any
// installed copy. Task plugins need no install run: they are used from the user's folder.
#pragma once

#include <filesystem>
#include <string>

#include "plugins/PluginChecks.h"
#include "plugins/catalog/PluginCatalog.h"
#include "plugins/install/PackDownload.h"

namespace plugins {

// The package path with "\" turned into "/", or empty when it is refused: empty or longer
// than 512 bytes, absolute, holding ":", or with a part that is empty, "." or "..", or ends
// with "." or a space.
std::string NormalizePackagePath(const std::string& path);

// Installs a "portable" catalog entry into userPlugins/<name>. A package file's url is an
// https address (plain http only on this computer) or a path on the service at baseUrl; no
// token goes with it. False with a message for the user leaves any installed copy as it was.
bool InstallPortable(const CatalogEntry& entry, const std::string& baseUrl, const std::filesystem::path& userPlugins,
                     const PluginCheckSetting& setting, const DownloadControl& control, std::string& error);

}  // namespace plugins
