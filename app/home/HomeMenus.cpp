/*
 * Builds an item menu by walking a fixed table of commands, adding the entries that are not
 * hidden, and then attaching pictures by command number. Texts are looked up by menu id and
 * command, so the same command can read differently in the two menus. Without a ready theme the
 * menu is left with texts alone.
 */
#include "home/HomeMenus.h"

#include <QString>

#include <span>

#include "home/HomeLook.h"
#include "base/lang/LanguageLayer.h"
#include "ui/IconList.h"
#include "ui/ThemeManager.h"
#include "ui/kit/PopupMenu.h"

namespace home_menu {
namespace {

constexpr int kMenuWidth = 200;
constexpr int kMenuRowHeightSlot = 493;

struct Entry {
    int command;  // 0: separator
    const char* english;
};

// The numbers match HomeFileListWindow::Command, so both must change together.
constexpr Entry kFileEntries[] = {
    {32989, "Open"},
    {32990, "Star"},
    {32991, "Unstar"},
    {32992, "Stick"},
    {0, nullptr},
    {32993, "Upload to Document Cloud"},
    {32994, "Open File Directory"},
    {32995, "Rename"},
    {0, nullptr},
    {32996, "Remove Record"},
};

constexpr Entry kCloudEntries[] = {
    {32989, "Open"},
    {32990, "Star"},
    {32991, "Unstar"},
    {0, nullptr},
    {33036, "Download"},
    {33038, "Update to Cloud"},
    {33039, "Update from Cloud"},
    {0, nullptr},
    {32994, "Open File Directory"},
    {33037, "Delete"},
};

// The pictures of set 744 go to these commands, in this order.
constexpr int kPictureCommands[] = {32989, 32992, 32993, 32994, 32995, 32996};

}  // namespace

void Fill(PopupMenu& menu, int menuId, const std::set<int>& hidden) {
    const std::span<const Entry> entries =
        menuId == kCloudItemMenu ? std::span<const Entry>(kCloudEntries) : std::span<const Entry>(kFileEntries);
    menu.minimumWidth = kMenuWidth;
    if (const int height = home_look::Metric(kMenuRowHeightSlot); height > 0)
        menu.itemHeight = height;
    bool separatorDue = false;
    bool anyItem = false;
    for (const Entry& entry : entries) {
        if (entry.command == 0) {
            // A separator is just noted here and added in front of the next shown entry. With
            // 32993 to 32995 hidden, the two separators around them become one, and a separator
            // with nothing before or after it is dropped.
            separatorDue = anyItem;
            continue;
        }
        if (hidden.count(entry.command))
            continue;
        if (separatorDue)
            menu.AppendSeparator();
        separatorDue = false;
        anyItem = true;
        const QString localized =
            Languages().LookupMenuText(kLanguagePackSection, QString::number(menuId), QString::number(entry.command));
        menu.AppendItem(localized.isEmpty() ? QString::fromUtf8(entry.english) : localized, entry.command);
    }
    const ThemeManager* theme = ThemeManager::PeekInstance();
    if (!theme || !theme->IsReady())
        return;
    IconList pictures;
    theme->LoadRecentFileIconsInto(pictures);
    // Pictures pair with commands by position, so the two orders must agree; a command that is
    // hidden or not in this menu is skipped.
    for (size_t i = 0; i < pictures.size() && i < std::size(kPictureCommands); ++i)
        if (menu.FindMenuItemById(kPictureCommands[i]))
            menu.SetItemImage(kPictureCommands[i], pictures[i]);
    menu.SetAllItemsImageFlag(true);
}

}  // namespace home_menu
