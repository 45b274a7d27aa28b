// Puts the plugins' context-menu items into the program's menus and routes a chosen item
// back to its plugin. A menu owner builds its menu, appends the items of its context, runs
// it, and offers the chosen command to InvokePluginMenuCommand before handling it itself.
#pragma once

#include <cstdint>

#include "plugins/sdk/pelcaro_plugin.h"

class PopupMenu;
class QMenu;
class DocumentInterface;

namespace plugins {

class PluginEntryRegistry;

// A separator and one item per live item of the context; nothing (not even the separator)
// when the context has none. Returns the number of items added.
int AppendPluginMenuItems(const PluginEntryRegistry& registry, PopupMenu& menu, int32_t context);
// For a menu of the desktop's kind, rebuilt each time it opens: drops the plugin items it
// holds and appends the context's current ones, each of which calls its plugin when chosen.
int RefreshPluginMenuItems(PluginEntryRegistry& registry, QMenu& menu, int32_t context);

// A separator and one item per live plain command (command 34900 + its position); nothing
// without one. Returns the number of items added.
int AppendPluginCommands(const PluginEntryRegistry& registry, PopupMenu& menu);

// The page the plugin is told about: the current page of the document, or null.
PluginPageObject* PluginContextPage(DocumentInterface* document);

// True when command is a plugin item's (its callback then ran, when it is still live).
bool InvokePluginMenuCommand(PluginEntryRegistry& registry, int command, PluginPageObject* page);

}  // namespace plugins
