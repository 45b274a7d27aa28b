// BookmarkPanelHeader: the header of the Bookmark panel: its title and the buttons Options
// (the item menu), Add, Rename and Delete bookmark. Rename and Delete are enabled while a
// bookmark is selected. Every command goes to the bookmark tree of the view under it.
#pragma once

#include "panels/navpanel/NavPanelContainer.h"

class BookmarksPanel;

class BookmarkPanelHeader : public NavPanelContainer {
    Q_OBJECT
public:
    BookmarkPanelHeader(const QString& title, QWidget* parent);

    void SetView(BookmarksPanel* view) { view_ = view; }
    void EnableItemButtons(int enable) override;

protected:
    void OnCommand(int id) override;
    void FillButtonMenu(int id, PopupMenu& menu) override;

private:
    BookmarksPanel* view_ = nullptr;
};
