// The plugins' ribbon buttons in a tab strip: a button per live ribbon-button entry of a tab
// slot, which calls its plugin directly when released (no command travels the router).
#pragma once

#include <QImage>

#include <cstdint>
#include <functional>

#include "plugins/sdk/pelcaro_plugin.h"
#include "toolbars/framework/ToolbarButtonItem.h"

class ToolbarButtonGroup;

namespace plugins {
class PluginEntryRegistry;
}

class PluginRibbonButton : public ToolbarButtonItem {
public:
    // page answers the page a plugin is told about when the button is released.
    PluginRibbonButton(plugins::PluginEntryRegistry& registry, int64_t entryId,
                       std::function<PluginPageObject*()> page);
    int64_t EntryId() const { return entryId_; }
    // Keeps copies of the plugin's images; a null selected image shows the normal one.
    void SetPluginImages(const PluginImage* normal, const PluginImage* selected);
    void OnLButtonUp(QPoint point) override;

private:
    plugins::PluginEntryRegistry& registry_;
    int64_t entryId_;
    std::function<PluginPageObject*()> page_;
    QImage normal_;
    QImage selected_;
};

// Adds a button for every live ribbon button of the tab slot to the group, commanded to
// target; returns how many were added.
int AddPluginRibbonButtons(plugins::PluginEntryRegistry& registry, ToolbarButtonGroup& group, int32_t tabSlot,
                           QWidget* owner, QWidget* target, const std::function<PluginPageObject*()>& page);
