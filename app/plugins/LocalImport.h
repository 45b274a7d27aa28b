// The check of a plugin folder the user picks to import: a complete package signed by the
// key its own manifest declares (the user then decides whether to trust that publisher).
#pragma once

#include <filesystem>
#include <string>

#include "plugins/PluginManifest.h"

namespace plugins {

bool CheckLocalImport(const std::filesystem::path& folder, PluginManifest& manifest, std::string& message);

}  // namespace plugins
