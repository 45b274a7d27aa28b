/*
 * Builds the custom tab's button row and keeps its tab button in step with the configuration. The
 * row is filled by building all the fixed tabs' buttons into a temporary row and moving the
 * configured ones out of it; the rest go away with that row.
 */
#include "toolbars/layout/CustomTab.h"

#include <memory>

#include "toolbars/framework/ButtonIdNames.h"
#include "toolbars/framework/ToolbarButtonGroup.h"
#include "toolbars/framework/ToolbarMenuButtonItem.h"
#include "toolbars/layout/ToolbarLayoutConfig.h"
#include "toolbars/strip/TabButtonSets.h"
#include "toolbars/strip/TabToolStrip.h"
#include "ui/ThemeManager.h"

namespace {

constexpr uint32_t kCustomTabText = 0xFF000000;
constexpr uint32_t kCustomTabHotText = 0xFF333333;
constexpr float kTabFontSize = 10.5f;

}  // namespace

int BuildCustomTab(QWidget* strip, ToolbarButtonGroup& group, const ToolbarConfiguration& configuration) {
    const CustomToolbarConfig& custom = configuration.Custom();
    if (!custom.loaded || !strip)
        return 0;
    ToolbarButtonRow sets(strip, false);
    // A picked Protect drop-down button opens the strip's own drop-down.
    auto* tabStrip = qobject_cast<TabToolStrip*>(strip);
    const ProtectPopups popups = tabStrip ? tabStrip->EnsureProtectPopups() : ProtectPopups{};
    for (int tab = 0; tab < kFixedTabCount; ++tab)
        BuildTabButtons(static_cast<StripTab>(tab), sets, strip, popups);
    int count = 0;
    for (const QString& name : custom.buttons) {
        const std::optional<int> id = ResolveButtonIdName(name);
        ToolbarButtonItem* item = id ? sets.FindItem(*id) : nullptr;
        if (!item)
            continue;
        // Ownership passes from the temporary row to the group. Since the item leaves the row, a
        // name listed twice cannot get the same button again.
        group.AddItem(sets.RemoveItem(item).release());
        ++count;
    }
    // Hiding comes after the fill, so the returned count includes buttons that are hidden here.
    const QStringList hidden = configuration.HiddenIdsToApply();
    if (!hidden.isEmpty())
        group.ApplyHiddenIds(hidden, nullptr);
    return count;
}

void UpdateCustomTabButton(ToolbarButtonGroup& tabGroup, QWidget* owner, QWidget* target,
                           const CustomToolbarConfig& custom) {
    if (ToolbarButtonItem* tab = tabGroup.FindItem(kCustomTabCommand)) {
        // An unloaded configuration hides the button rather than removing it, so the indexes of
        // the tabs behind it do not shift.
        tab->SetVisible(custom.loaded);
        if (custom.loaded)
            tab->SetText(custom.name);
        tabGroup.Layout();
        return;
    }
    if (!custom.loaded)
        return;
    auto* tab = new ToolbarTabButtonItem;
    tab->SetTextColors(kCustomTabText, kCustomTabHotText, kCustomTabHotText);
    tab->SetFont(kTabFontSize, 0);
    tab->Init(custom.name, custom.name, {}, owner, target, kCustomTabCommand);
    tabGroup.AddItem(tab);
    tabGroup.Layout();
}
