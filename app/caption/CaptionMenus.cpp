/*
 * Fills the caption's popup menus from fixed tables of command and English text, and maps language
 * numbers to menu commands. Both public fill functions hand their table to Fill, which looks up
 * each text in the language pack by menu id and command number.
 */
#include "caption/CaptionMenus.h"

#include <QString>

#include <iterator>

#include "base/lang/LanguageLayer.h"
#include "ui/kit/PopupMenu.h"

namespace caption_menu {

namespace {

struct Entry {
    int command;
    const char* english;
};

// Appends in table order without clearing the menu first, and overwrites its width and row height.
// An empty lookup result selects the English text, so a partly translated pack gives a mixed menu.
void Fill(PopupMenu& menu, int menuId, const Entry* entries, int count) {
    menu.minimumWidth = kMenuWidth;
    menu.itemHeight = kRowHeight;
    for (int i = 0; i < count; ++i) {
        const QString localized = Languages().LookupMenuText(kLanguagePackSection, QString::number(menuId),
                                                             QString::number(entries[i].command));
        menu.AppendItem(localized.isEmpty() ? QString::fromUtf8(entries[i].english) : localized, entries[i].command);
    }
}

}  // namespace

int CheckedLanguageCommand(int languageNumber) {
    static constexpr struct {
        int language;
        int command;
    } kLanguages[] = {
        {0, 12001},  {15, 12004}, {13, 12002}, {17, 12005}, {28, 12006}, {38, 12006},
        {23, 12007}, {6, 12009},  {7, 12010},  {32, 12011}, {30, 12016}, {26, 32986},
    };
    // The first match wins. Languages 28 and 38 share command 12006, so the command cannot be
    // mapped back to one language; number 13 gives 12002.
    for (const auto& entry : kLanguages)
        if (entry.language == languageNumber)
            return entry.command;
    return 0;
}

void FillNewDocumentMenu(PopupMenu& menu) {
    static constexpr Entry kEntries[] = {
        {kOpenFile, "Open File..."},
        {kBlankDocument, "Create blank document"},
        {kFromWord, "Create From MS Word"},
        {kFromPowerPoint, "Create From PowerPoint"},
        {kFromExcel, "Create From MS Excel"},
        {kFromImages, "Create From Images..."},
        {kFromScanner, "Create From Scanner..."},
        {kCombine, "Combine PDFs..."},
    };
    Fill(menu, kNewDocumentMenuId, kEntries, static_cast<int>(std::size(kEntries)));
}

void FillTabMenu(PopupMenu& menu) {
    static constexpr Entry kEntries[] = {
        {kCloseTab, "Close this tab"},
        {kPrint, "Print..."},
        {kPrintAll, "Print all"},
        {kProperties, "Properties..."},
    };
    Fill(menu, kTabMenuId, kEntries, static_cast<int>(std::size(kEntries)));
}

}  // namespace caption_menu
