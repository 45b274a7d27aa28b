/*
 * Builds a header whose single button uses the icon set of the bookmarks panel.
 */
#include "panels/layers/LayerPanelHeader.h"

#include "base/resources/StringTable.h"
#include "ui/ThemeManager.h"

namespace {

constexpr int kOptionsImage = 1;  // of the bookmarks icon set, which the panels share
constexpr NavPanelContainer::RowButton kButtons[] = {
    {LayerPanelHeader::kOptions, strings::kPanelOptions, kOptionsImage, 0},
};

}  // namespace

LayerPanelHeader::LayerPanelHeader(const QString& title, QWidget* parent) : NavPanelContainer(title, parent) {
    ThemeManager& theme = *ThemeManager::GetInstance();
    MakeRow(kButtons, [&theme](int n) { return theme.GetBookmarkPanelIcon(n); });
    // The row exists only after MakeRow, so the button can be disabled no earlier than here.
    Row()->SetEnabled(kOptions, false);
}
