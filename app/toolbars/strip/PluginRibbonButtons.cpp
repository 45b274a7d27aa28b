/*
 * Turns the plugin entries registered for one ribbon tab slot into toolbar buttons and calls the
 * plugin when such a button is released. A button keeps the entry's id, not the entry, and gives
 * that id back to the registry on release. Its images are converted once and held by the button
 * itself.
 */
#include "toolbars/strip/PluginRibbonButtons.h"

#include "plugins/runtime/PluginEntryRegistry.h"
#include "plugins/runtime/PluginPanelTables.h"
#include "toolbars/framework/ToolbarButtonGroup.h"

PluginRibbonButton::PluginRibbonButton(plugins::PluginEntryRegistry& registry, int64_t entryId,
                                       std::function<PluginPageObject*()> page)
    : registry_(registry), entryId_(entryId), page_(std::move(page)) {}

void PluginRibbonButton::SetPluginImages(const PluginImage* normal, const PluginImage* selected) {
    normal_ = plugins::PluginImageToQImage(normal);
    selected_ = selected ? plugins::PluginImageToQImage(selected) : normal_;
    // The base item is given the addresses of members, which stay good as long as the button does;
    // a null QImage goes on as a null pointer.
    SetImages(normal_.isNull() ? nullptr : &normal_, selected_.isNull() ? nullptr : &selected_, nullptr);
}

void PluginRibbonButton::OnLButtonUp(QPoint) {
    if (!IsVisible() || IsDisabled() || !IsPressed())
        return;
    // The pressed state is cleared before the plugin's code runs.
    SetPressed(false);
    InvalidateOwner();
    // An entry removed meanwhile calls nothing.
    registry_.InvokeEntryById(entryId_, page_ ? page_() : nullptr);
}

int AddPluginRibbonButtons(plugins::PluginEntryRegistry& registry, ToolbarButtonGroup& group, int32_t tabSlot,
                           QWidget* owner, QWidget* target, const std::function<PluginPageObject*()>& page) {
    if (tabSlot < 0)
        return 0;
    int added = 0;
    for (int n = 0; n < registry.CountRibbonButtons(tabSlot); ++n) {
        // A missing entry or one without an image is skipped and not counted, so five entries with
        // one lacking its image give 4.
        const plugins::PluginEntry* entry =
            registry.At(registry.IndexOfNthIn(plugins::EntrySurface::RibbonButton, tabSlot, n));
        if (!entry || !entry->image)
            continue;
        auto* button = new PluginRibbonButton(registry, entry->id, page);
        const QString title = QString::fromStdU16String(entry->title);
        button->Init(title, title, {}, owner, target, plugins::kFirstRibbonButtonCommand + entry->id);
        button->SetPluginImages(entry->image, entry->selectedImage);
        button->SetShowText(true);
        // The plugin is called directly; no command travels the router, which would grey it.
        button->SetNoCommand(true);
        group.AddItem(button);
        ++added;
    }
    return added;
}
