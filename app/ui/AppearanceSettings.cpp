/*
 * Copies the appearance choice between its struct and the settings store, one row per field.
 */
#include "ui/AppearanceSettings.h"

#include "base/settings/Settings.h"
#include "base/settings/SettingsTable.h"
#include "ui/ThemeManager.h"

// These tie the stored ranges to the theme manager: adding a preset without raising the setting's
// maximum stops the build.
static_assert(setting::kAppearanceTheme.maximum == ThemeManager::kPresetCount - 1);
static_assert(setting::kAppearanceMode.maximum == ThemeManager::kFollowDesktopMode);

AppearanceChoice ReadAppearanceSettings() {
    Settings settings;
    AppearanceChoice choice;
    choice.theme = settings.Read(setting::kAppearanceTheme);
    choice.mode = settings.Read(setting::kAppearanceMode);
    choice.customOn = settings.Read(setting::kAppearanceCustomOn);
    choice.customColor = static_cast<uint32_t>(settings.Read(setting::kAppearanceCustomColor));
    return choice;
}

void WriteAppearanceSettings(const AppearanceChoice& choice) {
    Settings settings;
    settings.Write(setting::kAppearanceTheme, choice.theme);
    settings.Write(setting::kAppearanceMode, choice.mode);
    settings.Write(setting::kAppearanceCustomOn, choice.customOn);
    // Only the low 24 bits are stored, so an opaque 0xFF336699 is written as 0x336699 and stays
    // within a positive int.
    settings.Write(setting::kAppearanceCustomColor, static_cast<int>(choice.customColor & 0xFFFFFFu));
}
