// Installing a downloaded installer pack into a plugins folder, as the program's install run
// does after the main run has ended: the pack is copied into a staging folder beside the
// plugin's folder, hashed and verified again there, unpacked, the unpacked folder checked like
// an installed plugin, and only then swapped in. Any refusal leaves the installed plugin as it
// was. Nothing in a pack is ever run.
#pragma once

#include <filesystem>
#include <string>

#include "plugins/PluginChecks.h"
#include "plugins/install/PackArchive.h"

namespace plugins {

// <per-user data folder>/plugin-packs; empty when that folder is unknown.
std::filesystem::path GetPluginPacksFolder();
// stateFolder/plugin-packs; empty for an empty state folder.
std::filesystem::path PacksFolderIn(const std::filesystem::path& stateFolder);
// <packs folder>/<id>.pack: where the pack of a plugin is stored until it is installed.
std::filesystem::path PackPathFor(const std::filesystem::path& packsFolder, const std::string& id);
// <packs folder>/<id>.request.json: the offer the pack was verified against.
std::filesystem::path PackRequestPathFor(const std::filesystem::path& packsFolder, const std::string& id);

// Installs the pack of id stored in packsFolder into pluginsFolder/<id> under the checks of
// setting. False with a message leaves pluginsFolder as it was.
bool InstallPluginPack(const std::string& id, const std::filesystem::path& packsFolder,
                       const std::filesystem::path& pluginsFolder, const PluginCheckSetting& setting,
                       std::string& message, const PackLimits& limits = PackLimits());

}  // namespace plugins
