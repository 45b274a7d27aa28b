// StarredFilePane: the home page's "Starred Files" list: local and cloud files the user
// starred, rebuilt from the starred list each time it is shown. Its star button unstars at
// once; opening a starred cloud file without a local copy downloads it into
// <Documents>/Pelcaro Cloud first.
#pragma once

#include "home/HomeFileListWindow.h"

class StarredFilePane : public HomeFileListWindow {
    Q_OBJECT
public:
    enum Command : int {
        kListView = 34261,
        kGridView = 34262,
        kClearAll = 34263,
        kMoveToTop = 34256,
    };

    explicit StarredFilePane(HomeFileActions actions, QWidget* parent = nullptr);

    void Reload(bool full) override;
    // Empties the starred list after the user agrees; the recent list stays as it is.
    bool Clear() override;
    void OnCommand(int command) override;
    void Relayout();
    // Unstars the pressed item; it stays listed until the pane is shown again.
    void UnstarStarredItem();

protected:
    std::set<int> HiddenMenuCommands() const override { return {kStar, kStick, kRemoveRecord}; }
    void OpenItem(FileListRowItem& item) override;
    // Unstarring here takes the item off the list at once.
    void OnStarClicked(FileListRowItem& item) override { RemoveFromList(&item); }
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void RemoveFromList(FileListRowItem* item);
};
