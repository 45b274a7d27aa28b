#include "panels/bookmarks/BookmarkPanelHeader.h"

#include "panels/bookmarks/BookmarkCommandIds.h"
#include "panels/bookmarks/CVktEdt_NavCatalogView.h"
#include "panels/bookmarks/CVktEdt_TreeCtrl2.h"
#include "resources/StringTable.h"
#include "shell/lang/LanguageLayer.h"
#include "ui/ThemeManager.h"

using namespace bookmark_commands;

namespace {

constexpr int kButtonSpacing = 4;
constexpr int kButtonPadding = 4;
constexpr int kButtonSide = 32;

struct HeaderButton {
    int command;
    unsigned tooltip;
    int normal;  // images of the bookmarks icon set, from 1
    int hover;
};

constexpr HeaderButton kButtons[] = {
    {kOptions, strings::kPanelOptions, 1, 0},
    {kAddButton, strings::kAddBookmark, 2, 3},
    {kRenameButton, strings::kRenameBookmark, 4, 5},
    {kDeleteButton, strings::kDeleteBookmark, 6, 7},
};

}  // namespace

BookmarkPanelHeader::BookmarkPanelHeader(const QString& title, QWidget* parent) : NavPanelContainer(title, parent) {
    CVktEdt_ThemeManager& theme = *CVktEdt_ThemeManager::GetInstance();
    theme.LoadBookmarkPanelIcons();
    auto row = std::make_unique<PanelButtonRow>(PanelButtonRow::Direction::Row, kButtonSpacing, kButtonPadding,
                                                kButtonSide);
    for (const HeaderButton& entry : kButtons) {
        PanelButton& button = row->Add(entry.command, LoadLangString(entry.tooltip), theme.GetBookmarkPanelIcon(entry.normal),
                                       entry.hover ? theme.GetBookmarkPanelIcon(entry.hover) : nullptr);
        button.hasMenu = entry.command == kOptions;
    }
    SetRow(std::move(row));
    EnableItemButtons(0);
}

void BookmarkPanelHeader::EnableItemButtons(int enable) {
    Row()->SetEnabled(kDeleteButton, enable != 0);
    Row()->SetEnabled(kRenameButton, enable != 0);
    update();
}

void BookmarkPanelHeader::OnCommand(int id) {
    if (view_)
        view_->Tree().OnCommand(id);
}

void BookmarkPanelHeader::FillButtonMenu(int, CVktEdt_PopupMenu& menu) { FillBookmarkItemMenu(menu); }
