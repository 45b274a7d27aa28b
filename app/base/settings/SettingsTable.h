// Every setting of the program, declared once: section, value name, kind, default and range.
// Read and write them through the accessors of Settings.h, which keep values in range.
//
// Adding a setting: declare it below with the others of its section, then add its name to
// kAllSettings at the end of this file (the table test checks every row listed there).
#pragma once

#include <limits>

#include "base/settings/SettingKinds.h"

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

// Whether the floating view toolbar always shows (1) or only on demand (0).
inline constexpr IntSetting kAlwaysShowFloatBar{u"ViewHistory", u"AlwaysShowFloatBar", 0, 0, 1};

// Recent files: one numbered section per file, "RecentFiles\1" the newest. "Stick" is the
// entry's stick flag, kept as it moves.
inline constexpr char16_t kRecentFileSection[] = u"RecentFiles\\%1";
inline constexpr TextSetting kRecentFilePath{kRecentFileSection, u"File", u"", 0, 32767};
inline constexpr IntSetting kRecentFileStick{kRecentFileSection, u"Stick", 1, 0, 1};

// Starred files: one numbered section per file, "StarFile\1" the top. "File" is the local
// path (for a cloud file its name until a copy is downloaded), "FID" the cloud file's key,
// "modDate" and "size" the date and size texts the list showed; the last three are absent
// when empty.
inline constexpr char16_t kStarFileSection[] = u"StarFile\\%1";
inline constexpr TextSetting kStarFilePath{kStarFileSection, u"File", u"", 0, 32767};
inline constexpr TextSetting kStarFileKey{kStarFileSection, u"FID", u"", 0, 4096};
inline constexpr TextSetting kStarFileDate{kStarFileSection, u"modDate", u"", 0, 64};
inline constexpr TextSetting kStarFileSize{kStarFileSection, u"size", u"", 0, 64};

// Appearance: the accent preset (one of 15), the mode (0 light, 1 dark, 2 follow the
// desktop), whether the custom accent is on, and the custom accent as 0x00RRGGBB, 0 when
// none is stored.
inline constexpr ChoiceSetting kAppearanceTheme{u"Appearance", u"Theme", 0, 0, 14};
inline constexpr ChoiceSetting kAppearanceMode{u"Appearance", u"Mode", 0, 0, 2};
inline constexpr IntSetting kAppearanceCustomOn{u"Appearance", u"CustomOn", 0, 0, 1};
inline constexpr ChoiceSetting kAppearanceCustomColor{u"Appearance", u"CustomColor", 0, 0, 0xFFFFFF};

// Language: the id of the chosen language pack (0 to 65535, 0 for none) followed by "d".
inline constexpr TextSetting kLanguageId{u"CmnSettings\\Lan", u"lang_id", u"", 0, 6};

// Autosave: how often, in minutes, a changed document's recovery copy is written anew.
inline constexpr IntSetting kAutosaveMinutes{u"Recovery", u"AutosaveMinutes", 5, 1, 120};

// Start-up.
inline constexpr IntSetting kStartupTimes{u"Startup\\Record", u"StartupTimes", 0, 0, std::numeric_limits<int>::max()};

// Cloud services: the web service's base URL (https; plain http only to a loopback host),
// the cloud file service's own base URL, and the object-storage hosts ("host" or
// "host:port", separated by commas) that uploads and download links may reach. The
// session token is not a setting: it lives in a file of its own that only the user can read.
inline constexpr TextSetting kCloudServiceBaseUrl{u"Cloud", u"ServiceBaseUrl", u"https://www.pelcaro.com", 8, 2048};
inline constexpr TextSetting kCloudFileBaseUrl{u"Cloud", u"FileBaseUrl", u"https://cloud.pelcaro.com", 8, 2048};
inline constexpr TextSetting kCloudStorageHosts{u"Cloud", u"StorageHosts", u"storage.pelcaro.com", 0, 4096};

// Local copies of cloud files: one numbered section per copy ("CloudFile\1" first), the
// local path, the cloud file's key, and the MD5 (32 hex digits) of the local bytes when they
// were last downloaded or uploaded (empty for a copy recorded before it was kept).
inline constexpr char16_t kCloudFileSection[] = u"CloudFile\\%1";
inline constexpr TextSetting kCloudFilePath{kCloudFileSection, u"File", u"", 0, 32767};
inline constexpr TextSetting kCloudFileKey{kCloudFileSection, u"FID", u"", 0, 4096};
inline constexpr TextSetting kCloudFileSyncedMd5{kCloudFileSection, u"SyncedMD5", u"", 0, 32};

// Update check: the signed update description (https; plain http only to a loopback host).
inline constexpr TextSetting kUpdateDescriptionUrl{u"Updater", u"DescriptionUrl",
                                                   u"https://www.pelcaro.com/update/setup.ini", 8, 2048};
// The local day ("yyyy-MM-dd") the weekly update check last started; empty: never.
inline constexpr TextSetting kLastUpdateCheck{u"Updater\\Date", u"last_updater", u"", 0, 32};

// The main window as it was left: maximised or not, and its place and size when not maximised
// (a width of 0: never stored).
inline constexpr char16_t kMainWindowSection[] = u"Workspace\\MainFrame";
inline constexpr IntSetting kMainWindowMaximized{kMainWindowSection, u"Maximized", 0, 0, 1};
inline constexpr IntSetting kMainWindowLeft{kMainWindowSection, u"Left", 0, -32767, 32767};
inline constexpr IntSetting kMainWindowTop{kMainWindowSection, u"Top", 0, -32767, 32767};
inline constexpr IntSetting kMainWindowWidth{kMainWindowSection, u"Width", 0, 0, 32767};
inline constexpr IntSetting kMainWindowHeight{kMainWindowSection, u"Height", 0, 0, 32767};

// The left navigation panel of document windows: whether it is expanded, the command id of
// the panel last shown, and the width it was dragged to (0: stored while collapsed, which
// reads back as the default width).
inline constexpr IntSetting kNavPanelExpanded{u"NavPanel", u"IsExpand", 1, 0, 1};
inline constexpr IntSetting kNavPanelCurrentButton{u"NavPanel", u"CurSelBtnID", 33094, 0, 65535};
inline constexpr IntSetting kNavPanelWidth{u"NavPanel", u"Width", 320, 0, 32767};

// The floating tool groups of the tool pane's file group, zoom box and tab selector: closed
// by the user (1) or not, and the offset of a group the user dragged from the page view's top
// left (-1: placed automatically).
struct FloatBarSettings {
    IntSetting dismissed;
    IntSetting posX;
    IntSetting posY;
};
inline constexpr FloatBarSettings kFileFloatBar{{u"FileFloatBar", u"Dismissed", 0, 0, 1},
                                                {u"FileFloatBar", u"PosX", -1, -1, 32767},
                                                {u"FileFloatBar", u"PosY", -1, -1, 32767}};
inline constexpr FloatBarSettings kZoomFloatBar{{u"ZoomFloatBar", u"Dismissed", 0, 0, 1},
                                                {u"ZoomFloatBar", u"PosX", -1, -1, 32767},
                                                {u"ZoomFloatBar", u"PosY", -1, -1, 32767}};
inline constexpr FloatBarSettings kTabFloatBar{{u"TabFloatBar", u"Dismissed", 0, 0, 1},
                                               {u"TabFloatBar", u"PosX", -1, -1, 32767},
                                               {u"TabFloatBar", u"PosY", -1, -1, 32767}};

// Defaults of new annotations: one section per annotation type, "AnnotSetting\5" for the
// type with the engine code 5, so the defaults outlive a change of language. Colours are
// 0x00BBGGRR, -1 for none; the opacity is in percent. "Opacity" holds the opacity in tenths,
// as older versions wrote it, and is read only while no percent is stored. The colours, the
// opacity and the author have defaults per type, which the annotation defaults give when the
// value is missing.
inline constexpr char16_t kAnnotDefaultsSection[] = u"AnnotSetting\\%1";
inline constexpr IntSetting kAnnotDefaultsType{kAnnotDefaultsSection, u"Type", 0, 0, 28};
inline constexpr IntSetting kAnnotDefaultsBorderWidth{kAnnotDefaultsSection, u"BorderWidth", 1, 0, 12};
inline constexpr ChoiceSetting kAnnotDefaultsBorderEffect{kAnnotDefaultsSection, u"BorderEffect", 0, 0, 1};
inline constexpr ChoiceSetting kAnnotDefaultsLineStart{kAnnotDefaultsSection, u"LineStartStyle", 0, 0, 10};
inline constexpr ChoiceSetting kAnnotDefaultsLineEnd{kAnnotDefaultsSection, u"LineEndStyle", 0, 0, 10};
inline constexpr ChoiceSetting kAnnotDefaultsBorderColor{kAnnotDefaultsSection, u"BorderColor", -1, -1, 0xFFFFFF};
inline constexpr ChoiceSetting kAnnotDefaultsFillColor{kAnnotDefaultsSection, u"FillColor", -1, -1, 0xFFFFFF};
inline constexpr IntSetting kAnnotDefaultsOpacityPercent{kAnnotDefaultsSection, u"OpacityPercent", 100, 0, 100};
inline constexpr IntSetting kAnnotDefaultsOpacityTenths{kAnnotDefaultsSection, u"Opacity", 10, 0, 10};
inline constexpr TextSetting kAnnotDefaultsAuthor{kAnnotDefaultsSection, u"Author", u"", 0, 1024};
inline constexpr TextSetting kAnnotDefaultsSubject{kAnnotDefaultsSection, u"Subject", u"", 0, 1024};

// Task plugins: how much one task may write to this computer's disk, in MiB.
inline constexpr IntSetting kPluginTaskDiskBudget{u"Plugins", u"TaskDiskBudgetMiB", 256, 16, 4096};

inline constexpr SettingRow kAllSettings[] = {
    kHistoryFilePath,
    kHistoryPage,
    kHistoryShowMode,
    kHistoryFacing,
    kHistoryPosX,
    kHistoryPosY,
    kHistoryScale,
    kAlwaysShowFloatBar,
    kRecentFilePath,
    kRecentFileStick,
    kStarFilePath,
    kStarFileKey,
    kStarFileDate,
    kStarFileSize,
    kAppearanceTheme,
    kAppearanceMode,
    kAppearanceCustomOn,
    kAppearanceCustomColor,
    kLanguageId,
    kAutosaveMinutes,
    kStartupTimes,
    kCloudServiceBaseUrl,
    kCloudFileBaseUrl,
    kCloudStorageHosts,
    kCloudFilePath,
    kCloudFileKey,
    kCloudFileSyncedMd5,
    kUpdateDescriptionUrl,
    kLastUpdateCheck,
    kMainWindowMaximized,
    kMainWindowLeft,
    kMainWindowTop,
    kMainWindowWidth,
    kMainWindowHeight,
    kNavPanelExpanded,
    kNavPanelCurrentButton,
    kNavPanelWidth,
    kFileFloatBar.dismissed,
    kFileFloatBar.posX,
    kFileFloatBar.posY,
    kZoomFloatBar.dismissed,
    kZoomFloatBar.posX,
    kZoomFloatBar.posY,
    kTabFloatBar.dismissed,
    kTabFloatBar.posX,
    kTabFloatBar.posY,
    kAnnotDefaultsType,
    kAnnotDefaultsBorderWidth,
    kAnnotDefaultsBorderEffect,
    kAnnotDefaultsLineStart,
    kAnnotDefaultsLineEnd,
    kAnnotDefaultsBorderColor,
    kAnnotDefaultsFillColor,
    kAnnotDefaultsOpacityPercent,
    kAnnotDefaultsOpacityTenths,
    kAnnotDefaultsAuthor,
    kAnnotDefaultsSubject,
    kPluginTaskDiskBudget,
};

}  // namespace setting
