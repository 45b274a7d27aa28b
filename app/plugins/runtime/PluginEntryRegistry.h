// The table of user-interface entries that in-process plugins add to the program: plain
// commands, navigation panels, ribbon buttons, ribbon tabs and context-menu items. Entries
// are only appended; a removed entry stays as a hole, so an entry's position, from which its
// command number comes, never changes. At most 100 entries are ever registered.
//
// Runs on the user-interface thread only; callbacks are called synchronously.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plugins/sdk/pelcaro_plugin.h"

namespace plugins {

enum class EntrySurface : int32_t {
    Command = PELCARO_SURFACE_COMMAND,
    NavPanel = PELCARO_SURFACE_NAV_PANEL,
    RibbonButton = PELCARO_SURFACE_RIBBON_BUTTON,
    RibbonTab = PELCARO_SURFACE_RIBBON_TAB,
    MenuItem = PELCARO_SURFACE_CONTEXT_MENU_ITEM,
};

constexpr size_t kMaxPluginEntries = 100;
constexpr int32_t kFirstPluginTabSlot = 100;
constexpr int32_t kBuiltInTabCount = 7;
// Command numbers: commands and navigation-panel buttons by position, context-menu items by
// position, ribbon buttons by entry id, plugin tabs by their rank among the live tabs. The
// four ranges do not meet.
constexpr int kFirstEntryCommand = 34900;
constexpr int kFirstMenuItemCommand = 0x9000;
constexpr int kFirstRibbonButtonCommand = 35000;  // + entry id (1 to 100)
constexpr int kFirstPluginTabCommand = 35150;     // + n (0 to 49)
constexpr int kMaxPluginTabs = 50;
static_assert(kFirstRibbonButtonCommand + static_cast<int>(kMaxPluginEntries) < kFirstPluginTabCommand,
              "ribbon button and plugin tab commands must not meet");
static_assert(kFirstEntryCommand + static_cast<int>(kMaxPluginEntries) <= kFirstRibbonButtonCommand);

struct PluginEntry {
    int32_t id = 0;  // 0: removed
    EntrySurface surface = EntrySurface::Command;
    std::u16string title;
    std::string key;
    PluginCommandFn command = nullptr;
    void* commandUserData = nullptr;
    const PluginImage* image = nullptr;
    const PluginImage* selectedImage = nullptr;
    PluginPanelCreateFn createPanel = nullptr;
    PluginPanelDestroyFn destroyPanel = nullptr;
    std::vector<PluginWindow*> panelWindows;
    void* userData = nullptr;
    PluginInvokeFn invoke = nullptr;
    int32_t tabSlot = -1;  // ribbon button: its tab; ribbon tab: its own slot
    int32_t context = 0;   // context-menu item

    bool IsLive() const { return id > 0; }
};

class PluginEntryRegistry {
public:
    // The registry the program's windows read.
    static PluginEntryRegistry& Instance();

    // Each returns the new entry id, or -1 when the descriptor is refused.
    int32_t RegisterCommand(const PluginCommandDesc* desc);
    int32_t RegisterNavPanel(const PluginNavPanelDesc* desc);
    int32_t RegisterRibbonButton(const PluginRibbonButtonDesc* desc);
    int32_t RegisterRibbonTab(const PluginRibbonTabDesc* desc);
    int32_t RegisterContextMenuItem(const PluginMenuItemDesc* desc);

    // Clears the entry's id and callbacks; calls nothing of the plugin.
    void UnregisterById(int32_t id);
    // 1 when a live entry of the surface with the key was removed, else 0. A navigation
    // panel's windows are handed to its destroy callback first.
    int UnregisterByKey(const char* key, EntrySurface surface);
    // Hands every navigation panel's windows to its destroy callback and frees the panels.
    void DestroyAllNavPanels();

    int CountEntries(EntrySurface surface) const;
    // Live ribbon buttons of the tab slot (all when below 0).
    int CountRibbonButtons(int32_t tabSlot) const;
    int CountContextMenuItems(int32_t context) const;
    // Position of the n-th live entry of the surface whose tab slot (ribbon buttons) or
    // context (menu items) equals the filter (all when below 0); -1 when there is none.
    int IndexOfNthIn(EntrySurface surface, int32_t filter, int n) const;
    int IndexOfNth(EntrySurface surface, int n) const { return IndexOfNthIn(surface, -1, n); }
    int FindByKey(const char* key, EntrySurface surface, bool liveOnly) const;
    // The entry at a position; null outside the array.
    const PluginEntry* At(int position) const;
    size_t Size() const { return entries_.size(); }

    // 34900 + position of the n-th live entry of the surface; 0 when there is none.
    int GetCommandId(EntrySurface surface, int n) const;
    // 0x9000 + position of the n-th live menu item of the context; 0 when there is none.
    int GetMenuCommandId(int32_t context, int n) const;
    // The live navigation panel of a command number; null otherwise.
    const PluginEntry* GetNavPanelByCommand(int command) const;
    // True when the command names a menu-item position (live or not); context is set.
    bool GetMenuCommandContext(int command, int32_t* context) const;
    // The own slot of the n-th live ribbon tab; -1 when there is none.
    int32_t RibbonTabSlot(int n) const;

    // False outside 34900 to 34999; otherwise true, and the live entry of that surface at
    // the position gets its command callback called.
    bool OnEntryCommand(int command, EntrySurface surface);
    // False unless the command is a menu item's; the live item's callback is called.
    bool InvokeMenuCommand(int command, PluginPageObject* context);
    // Calls the invoke callback of the ribbon button or menu item with the id.
    bool InvokeEntryById(int64_t id, PluginPageObject* context);

    void AddPanelWindow(int32_t id, PluginWindow* window);
    void RemovePanelWindow(int32_t id, PluginWindow* window);

private:
    int32_t Append(PluginEntry entry);
    PluginEntry* Live(int32_t id);
    static void Free(PluginEntry& entry);
    static void DestroyPanelWindows(PluginEntry& entry);

    std::vector<PluginEntry> entries_;
    int32_t nextId_ = 1;
    int32_t nextTabSlot_ = kFirstPluginTabSlot;
};

}  // namespace plugins
