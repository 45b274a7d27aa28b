// Every setting of the program, declared once: section, value name, kind, default and range.
// Read and write them through the accessors of Settings.h, which keep values in range.
//
// Adding a setting: declare it below with the others of its section, then add its name to
// kAllSettings at the end of this file (the table test checks every row listed there).
#pragma once

#include <limits>

#include "shell/settings/SettingKinds.h"

namespace setting {

// View history: one numbered section per recently closed document, "History\1" the most
// recent. The page, position and zoom are the page view's; the zoom is in percent, within
// the page view's zoom presets (8.33% to 6400%).
inline constexpr char16_t kHistoryEntrySection[] = u"History\\%1";
inline constexpr TextSetting kHistoryFilePath{kHistoryEntrySection, u"FilePath", u"", 0, 32767};
inline constexpr IntSetting kHistoryPage{kHistoryEntrySection, u"Page", -1, -1, std::numeric_limits<int>::max()};
inline constexpr IntSetting kHistoryShowMode{kHistoryEntrySection, u"ShowMode", 0, 0, 3};
inline constexpr IntSetting kHistoryFacing{kHistoryEntrySection, u"Facing", 1, 1, 16};
// Page-space positions lie within the largest coordinate a PDF page may use.
inline constexpr RealSetting kHistoryPosX{kHistoryEntrySection, u"PosX", 0, -32767, 32767};
inline constexpr RealSetting kHistoryPosY{kHistoryEntrySection, u"PosY", 0, -32767, 32767};
inline constexpr RealSetting kHistoryScale{kHistoryEntrySection, u"Scale", 100, 8.33, 6400};

// Start-up.
inline constexpr IntSetting kStartupTimes{u"Startup\\Record", u"StartupTimes", 0, 0, std::numeric_limits<int>::max()};

inline constexpr SettingRow kAllSettings[] = {
    kHistoryFilePath, kHistoryPage, kHistoryShowMode, kHistoryFacing, kHistoryPosX, kHistoryPosY, kHistoryScale,
    kStartupTimes,
};

}  // namespace setting
