/*
 * Turns live registry entries into menu items and routes a chosen command id back to its plugin.
 * Both context-menu builders share one walk over the registry and differ in how a choice returns:
 * a PopupMenu item carries a command id for the menu's owner to pass on, while a QMenu action
 * invokes the plugin itself. No state is kept here between calls.
 */
#include "plugins/runtime/PluginMenuEntries.h"

#include <QMenu>

#include "base/host/DocumentInterface.h"
#include "plugins/runtime/PluginEntryRegistry.h"
#include "ui/kit/PopupMenu.h"

namespace plugins {

namespace {

// Calls add(title, command) for every live item of the context, after separator().
template <typename Separator, typename Add>
int ForEachItem(const PluginEntryRegistry& registry, int32_t context, Separator separator, Add add) {
    const int count = registry.CountContextMenuItems(context);
    if (count <= 0)
        return 0;
    separator();
    int added = 0;
    for (int n = 0; n < count; ++n) {
        // An index that resolves to no entry is skipped, so the result can be lower than count:
        // three counted items with one unresolved return 2.
        const PluginEntry* entry = registry.At(registry.IndexOfNthIn(EntrySurface::MenuItem, context, n));
        if (!entry)
            continue;
        add(QString::fromStdU16String(entry->title), registry.GetMenuCommandId(context, n));
        ++added;
    }
    return added;
}

}  // namespace

int AppendPluginMenuItems(const PluginEntryRegistry& registry, PopupMenu& menu, int32_t context) {
    return ForEachItem(
        registry, context, [&menu] { menu.AppendSeparator(); },
        [&menu](const QString& title, int command) { menu.AppendItem(title, command); });
}

int RefreshPluginMenuItems(PluginEntryRegistry& registry, QMenu& menu, int32_t context) {
    constexpr char kPluginItem[] = "pluginMenuItem";
    // actions() returns a list of its own, so deleting an action, which also takes it out of the
    // menu, does not disturb the loop.
    for (QAction* action : menu.actions()) {
        if (action->property(kPluginItem).toBool())
            delete action;
    }
    // The separator is marked too; otherwise each refresh would leave one more behind.
    const auto mark = [&](QAction* action) { action->setProperty(kPluginItem, true); };
    return ForEachItem(
        registry, context, [&] { mark(menu.addSeparator()); },
        [&](const QString& title, int command) {
            QAction* action = menu.addAction(title);
            mark(action);
            // The lambda holds the registry by reference, so the registry must outlive the menu's
            // actions. These items pass no page, whatever their context.
            QObject::connect(action, &QAction::triggered,
                             [&registry, command] { InvokePluginMenuCommand(registry, command, nullptr); });
        });
}

int AppendPluginCommands(const PluginEntryRegistry& registry, PopupMenu& menu) {
    const int count = registry.CountEntries(EntrySurface::Command);
    if (count <= 0)
        return 0;
    menu.AppendSeparator();
    for (int n = 0; n < count; ++n) {
        const int command = registry.GetCommandId(EntrySurface::Command, n);
        // Subtracting the base turns the command id back into a registry index: 34903 gives 3.
        menu.AppendItem(QString::fromStdU16String(registry.At(command - kFirstEntryCommand)->title), command);
    }
    return count;
}

PluginPageObject* PluginContextPage(DocumentInterface* document) {
    return document ? reinterpret_cast<PluginPageObject*>(document->GetCurrentPageObject(nullptr)) : nullptr;
}

bool InvokePluginMenuCommand(PluginEntryRegistry& registry, int command, PluginPageObject* page) {
    int32_t context = 0;
    // False tells the caller that the command is not a plugin menu item and is still its own to
    // handle.
    if (!registry.GetMenuCommandContext(command, &context))
        return false;
    // Items of other menus get a null page even when the caller supplies one.
    const bool pageContext = context == PELCARO_MENU_DOCUMENT_VIEW || context == PELCARO_MENU_PAGE_THUMBNAILS;
    return registry.InvokeMenuCommand(command, pageContext ? page : nullptr);
}

}  // namespace plugins
