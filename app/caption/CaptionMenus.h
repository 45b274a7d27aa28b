// The two menus of the caption's tab strip: the new-document menu behind the new-tab button
// ("NewFileBtn", menu 513) and the menu of one tab ("TabMenu", menu 514). Entries take the
// language pack's texts where it has them. The caller opens the menu at the point the strip
// reported and dispatches the chosen command.
#pragma once

class PopupMenu;

namespace caption_menu {

inline constexpr int kNewDocumentMenuId = 513;
inline constexpr int kTabMenuId = 514;

// Commands of the new-document menu.
inline constexpr int kOpenFile = 57601;
inline constexpr int kBlankDocument = 32948;
inline constexpr int kFromWord = 32949;
inline constexpr int kFromPowerPoint = 32950;
inline constexpr int kFromExcel = 32951;
inline constexpr int kCombine = 32953;
inline constexpr int kFromImages = 32954;
inline constexpr int kFromScanner = 33009;

// Commands of the tab menu.
inline constexpr int kProperties = 32816;
inline constexpr int kCloseTab = 32955;
inline constexpr int kPrintAll = 32960;
inline constexpr int kPrint = 32961;
// Added after the menu's entries; the frame runs it on the tab's file itself, since the main
// window's own command of that number opens the Appearance popup.
inline constexpr int kRunPluginOnTab = 33113;

// The width and row height every menu of the main window is built with.
inline constexpr int kMenuWidth = 200;
inline constexpr int kRowHeight = 32;

// The command of the main menu's "Languages" entry that carries the check mark for a
// language number; 0 for a language the menu does not list.
int CheckedLanguageCommand(int languageNumber);

void FillNewDocumentMenu(PopupMenu& menu);
void FillTabMenu(PopupMenu& menu);

}  // namespace caption_menu
