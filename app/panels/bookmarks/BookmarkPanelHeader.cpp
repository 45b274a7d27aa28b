/*
 * Sets up the bookmarks panel's row of header buttons and hands their commands on to the view's
 * tree.
 */
#include "panels/bookmarks/BookmarkPanelHeader.h"

#include "panels/bookmarks/BookmarkCommandIds.h"
#include "panels/bookmarks/BookmarksPanel.h"
#include "panels/bookmarks/BookmarkTreeView.h"
#include "base/resources/StringTable.h"
#include "ui/ThemeManager.h"

using namespace bookmark_commands;

namespace {

// Pictures of the bookmarks icon set.
constexpr NavPanelContainer::RowButton kButtons[] = {
    {kOptions, strings::kPanelOptions, 1, 0},
    {kAddButton, strings::kAddBookmark, 2, 3},
    {kRenameButton, strings::kRenameBookmark, 4, 5},
    {kDeleteButton, strings::kDeleteBookmark, 6, 7},
};

}  // namespace

BookmarkPanelHeader::BookmarkPanelHeader(const QString& title, QWidget* parent) : NavPanelContainer(title, parent) {
    ThemeManager& theme = *ThemeManager::GetInstance();
    // The captured reference names the theme object itself, not the constructor's local, so it can
    // be used after the constructor returns.
    MakeRow(kButtons, [&theme](int n) { return theme.GetBookmarkPanelIcon(n); });
    // Delete and rename start disabled; the other two buttons are not touched here.
    EnableItemButtons(0);
}

void BookmarkPanelHeader::EnableItemButtons(int enable) {
    Row()->SetEnabled(kDeleteButton, enable != 0);
    Row()->SetEnabled(kRenameButton, enable != 0);
    update();
}

void BookmarkPanelHeader::OnCommand(int id) {
    // Commands that arrive while no view is set are dropped.
    if (view_)
        view_->Tree().OnCommand(id);
}

void BookmarkPanelHeader::FillButtonMenu(int, PopupMenu& menu) { FillBookmarkItemMenu(menu); }
