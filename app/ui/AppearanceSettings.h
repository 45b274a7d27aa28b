// The user's appearance choice as kept in the settings store, section "Appearance" (the rows
// of SettingsTable.h).
#pragma once

#include <cstdint>

struct AppearanceChoice {
    int theme = 0;             // "Theme": preset index
    int mode = 0;              // "Mode": 0 light, 1 dark, 2 follow the desktop
    int customOn = 0;          // "CustomOn"
    uint32_t customColor = 0;  // "CustomColor": 0x00RRGGBB, 0 when none is stored
};

// Missing or unreadable values read as 0, and so do a preset, mode or colour outside its
// range; "CustomOn" reads as 0 or 1.
AppearanceChoice ReadAppearanceSettings();
void WriteAppearanceSettings(const AppearanceChoice& choice);
