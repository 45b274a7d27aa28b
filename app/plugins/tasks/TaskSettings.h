// The settings a task gets: the user's values as a JSON object, with every "file" and
// "dir" setting of the plugin's schema copied into the work folder's settings folder and
// its value replaced by the copy's path relative to the work folder.
#pragma once

#include <filesystem>
#include <string>

#include "plugins/PluginManifest.h"

namespace plugins {

constexpr size_t kSettingsTextLimit = 0x100000;
constexpr int kSettingsSchemaItems = 64;
constexpr uint64_t kSettingsFileLimit = 0x40000000;
constexpr uint64_t kSettingsFolderLimit = 0x10000000;
constexpr int kSettingsFolderFiles = 2000;

// Fills prepared with the compact JSON object the request carries.
bool PrepareTaskSettings(const std::filesystem::path& workFolder, const PluginManifest& manifest,
                         const std::string& settings, std::string& prepared, std::string& message);

}  // namespace plugins
