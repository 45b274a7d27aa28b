#include "panels/layers/LayerPanelHeader.h"

#include "resources/StringTable.h"
#include "shell/lang/LanguageLayer.h"
#include "ui/ThemeManager.h"

namespace {

constexpr int kButtonSpacing = 4;
constexpr int kButtonPadding = 4;
constexpr int kButtonSide = 32;
constexpr int kOptionsImage = 1;  // of the bookmarks icon set, which the panels share

}  // namespace

LayerPanelHeader::LayerPanelHeader(const QString& title, QWidget* parent) : NavPanelContainer(title, parent) {
    CVktEdt_ThemeManager& theme = *CVktEdt_ThemeManager::GetInstance();
    theme.LoadBookmarkPanelIcons();
    auto row = std::make_unique<PanelButtonRow>(PanelButtonRow::Direction::Row, kButtonSpacing, kButtonPadding,
                                                kButtonSide);
    PanelButton& options =
        row->Add(kOptions, LoadLangString(strings::kPanelOptions), theme.GetBookmarkPanelIcon(kOptionsImage));
    options.hasMenu = true;
    options.enabled = false;
    SetRow(std::move(row));
}
