#include "panels/thumbnails/ThumbnailPanelHeader.h"

#include "panels/thumbnails/CVktEdt_NavPageThumbnView.h"
#include "panels/thumbnails/ThumbnailCommandIds.h"
#include "resources/StringTable.h"
#include "shell/lang/LanguageLayer.h"
#include "ui/ThemeManager.h"
#include "ui/kit/CVktEdt_MenuItem.h"
#include "ui/kit/CVktEdt_PopupMenu.h"

using namespace thumbnail_commands;

namespace {

constexpr int kButtonSpacing = 4;
constexpr int kButtonPadding = 4;
constexpr int kButtonSide = 32;

struct HeaderButton {
    int command;
    unsigned tooltip;
    int normal;  // images of the thumbnails icon set, from 1
    int hover;
};

constexpr HeaderButton kButtons[] = {
    {kOptions, strings::kPanelOptions, 1, 0},
    {kZoomIn, strings::kEnlargeThumbnails, 2, 3},
    {kZoomOut, strings::kReduceThumbnails, 4, 5},
    {kRotateLeft, strings::kRotatePagesLeft, 6, 7},
    {kRotateRight, strings::kRotatePagesRight, 8, 9},
    {kDeletePages, strings::kDeletePage, 10, 11},
};

}  // namespace

void FillThumbnailPageMenu(CVktEdt_PopupMenu& menu) {
    CVktEdt_MenuItem* insert = menu.AppendItem("Insert Page", 0);
    insert->AddSubItem("Blank Page", kInsertBlankPages);
    insert->AddSubItem("From PDF", kInsertFromFile);
    menu.AppendItem("Replace Page", kReplacePages);
    menu.AppendItem("Extract Page", kExtractPages);
    menu.AppendSeparator();
    menu.AppendItem("Delete Page", kDeletePages);
    menu.AppendItem("Rotate Page", kRotatePage);
    menu.AppendSeparator();
    menu.AppendItem("Enlarge Page Thumbnails", kZoomIn);
    menu.AppendItem("Reduce Page Thumbnails", kZoomOut);
}

ThumbnailPanelHeader::ThumbnailPanelHeader(const QString& title, QWidget* parent) : NavPanelContainer(title, parent) {
    CVktEdt_ThemeManager& theme = *CVktEdt_ThemeManager::GetInstance();
    theme.LoadThumbnailPanelIcons();
    auto row = std::make_unique<PanelButtonRow>(PanelButtonRow::Direction::Row, kButtonSpacing, kButtonPadding,
                                                kButtonSide);
    for (const HeaderButton& entry : kButtons) {
        PanelButton& button = row->Add(entry.command, LoadLangString(entry.tooltip), theme.GetThumbnailPanelIcon(entry.normal),
                                       entry.hover ? theme.GetThumbnailPanelIcon(entry.hover) : nullptr);
        button.hasMenu = entry.command == kOptions;
    }
    SetRow(std::move(row));
}

void ThumbnailPanelHeader::EnableItemButtons(int enable) {
    for (const int id : {kDeletePages, kRotateRight, kRotateLeft})
        Row()->SetEnabled(id, enable != 0);
    update();
}

void ThumbnailPanelHeader::EnableRotateDelete(int value, int pageCount) {
    const bool focused = value >= 0;
    Row()->SetEnabled(kRotateLeft, focused);
    Row()->SetEnabled(kRotateRight, focused);
    Row()->SetEnabled(kDeletePages, focused && pageCount > 1);
    update();
}

void ThumbnailPanelHeader::OnCommand(int id) {
    if (view_)
        view_->OnCommand(id);
}

void ThumbnailPanelHeader::FillButtonMenu(int, CVktEdt_PopupMenu& menu) { FillThumbnailPageMenu(menu); }
