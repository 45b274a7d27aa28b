/*
 * Shows the starred entries of the settings store as rows or tiles, and carries out the commands
 * on them. Reload builds a new item group from the store; with an empty store there is no group,
 * so the other methods test group_ before using it. Commands act on pressed_ and change the store
 * through StarredFileList by key or path, not by row. Opening a cloud entry without a local copy
 * downloads it first, then records the new path and opens the document.
 */
#include "home/StarredFilePane.h"

#include <QDir>
#include <QFileInfo>

#include "cloud/CloudFileList.h"
#include "home/CloudFilePane.h"
#include "home/StarredFileList.h"
#include "base/resources/StringTable.h"
#include "base/lang/LanguageLayer.h"

namespace {

constexpr int kGridSpacing = 20;
constexpr int kListSpacing = 1;

}  // namespace

StarredFilePane::StarredFilePane(HomeFileActions actions, QWidget* parent)
    : HomeFileListWindow(std::move(actions), parent) {
    SetEmptyTexts(LoadLangString(strings::kNoStarredFiles), LoadLangString(strings::kNoStarredFilesHint));
}

void StarredFilePane::Reload(bool) {
    DeleteGroup();
    const int count = StarredFileList::GetCount();
    if (count == 0) {
        UpdateScrollBar();
        update();
        return;
    }
    NewGroup();
    const bool grid = ViewMode() == FileListGroup::kGridMode;
    for (int i = 0; i < count; ++i) {
        const StarredFileList::Entry entry = StarredFileList::GetEntry(i);
        if (entry.file.isEmpty() && entry.key.isEmpty())
            continue;
        // A local file that is missing is only left out of the view. Its entry stays in the store,
        // so the row comes back on a later reload once the file exists again, for example on a
        // drive that was unplugged.
        if (entry.key.isEmpty() && !QFileInfo::exists(entry.file))
            continue;
        QString file = entry.file;
        // Works for a full path and for a bare cloud name alike: "C:/docs/a.pdf" and "a.pdf" both
        // give "a.pdf".
        QString name = QFileInfo(entry.file).fileName();
        if (!entry.key.isEmpty()) {
            // A cloud file shows its local copy when it has one; otherwise its name only.
            const QString local = CloudFileList::FindLocalPath(entry.key);
            // An empty path marks a cloud entry without a usable copy; OpenItem takes it as the
            // sign to download.
            file = !local.isEmpty() && QFileInfo::exists(local) ? local : QString();
            if (file.isEmpty() && !entry.file.isEmpty())
                name = QFileInfo(entry.file).fileName();
        }
        std::unique_ptr<FileListRowItem> item;
        if (grid)
            item = std::make_unique<FileListTileItem>();
        else
            item = std::make_unique<FileListRowItem>();
        item->SetKey(entry.key);
        item->SetDateText(entry.date);
        item->SetSizeText(entry.size);
        item->SetName(name);
        item->Init(file);
        item->SetStarred(true);
        item->SetCloud(!entry.key.isEmpty());
        group_->Add(std::move(item));
    }
    group_->SetSpacing(grid ? kGridSpacing : kListSpacing);
    Relayout();
    LoadTilePictures();
}

void StarredFilePane::Relayout() {
    LayoutGroup();
    update();
}

void StarredFilePane::showEvent(QShowEvent* event) {
    // The store may have changed while the pane was hidden, so the items are built anew each time
    // it is shown.
    QWidget::showEvent(event);
    Reload(true);
}

void StarredFilePane::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    Reload(true);
}

void StarredFilePane::RemoveFromList(FileListRowItem* item) {
    if (!item || !group_)
        return;
    // The pane's own pointers to the item are cleared before the group deletes it. The parameter
    // is a copy of the pointer, so it stays usable when the caller passed pressed_ itself.
    if (hovered_ == item)
        hovered_ = nullptr;
    if (selected_ == item)
        selected_ = nullptr;
    pressed_ = nullptr;
    // Must come before the deletion below, since the key and path are read from the item.
    StarredFileList::RemoveItem(item->Key().isEmpty() ? item->Path() : QString(), item->Key());
    group_->RemoveAndDeleteItem(item);
    Relayout();
}

bool StarredFilePane::Clear() {
    if (!AskConfirm(Actions(), this, LoadLangString(strings::kClearStarredQuestion)))
        return false;
    DeleteGroup();
    StarredFileList::Clear();
    UpdateScrollBar();
    update();
    return true;
}

void StarredFilePane::UnstarStarredItem() {
    if (!group_ || !pressed_)
        return;
    // Unlike RemoveFromList, this leaves the row in place with its star off; it disappears at the
    // next Reload, when the store no longer has the entry.
    pressed_->SetStarred(false);
    RepaintItem(pressed_);
    StarredFileList::RemoveItem(pressed_->Key().isEmpty() ? pressed_->Path() : QString(), pressed_->Key());
}

void StarredFilePane::OnCommand(int command) {
    switch (command) {
    case kListView: SetListMode(); break;
    case kGridView: SetGridMode(); break;
    case kClearAll: Clear(); break;
    case kStarPressed: RemoveFromList(pressed_); break;
    // A row number cannot serve as the store index, because Reload skips some entries: with A, B,
    // C stored and B's file missing, C is row 1 but index 2.
    case kMoveToTop:
        if (pressed_ && group_) {
            // The entry of the pressed item, found by its key or path, goes to the top.
            for (int i = 0; i < StarredFileList::GetCount(); ++i) {
                const StarredFileList::Entry entry = StarredFileList::GetEntry(i);
                if (pressed_->Key().isEmpty() ? (entry.key.isEmpty() && entry.file == pressed_->Path())
                                              : entry.key == pressed_->Key()) {
                    StarredFileList::MoveToTop(i);
                    break;
                }
            }
        }
        break;
    case kUnstar: UnstarStarredItem(); break;
    default: HomeFileListWindow::OnCommand(command); break;
    }
}

void StarredFilePane::OpenItem(FileListRowItem& item) {
    if (!item.Path().isEmpty() && QFileInfo::exists(item.Path())) {
        HomeFileListWindow::OpenItem(item);
        return;
    }
    if (item.Key().isEmpty())
        return;
    // Only cloud items without a local copy get this far. mkpath also succeeds when the folder
    // already exists.
    const QString folder = CloudFilePane::CloudDownloadFolder();
    if (!QDir().mkpath(folder)) {
        Tell(Actions(), this, QStringLiteral("Failed to create folder:\r\n") + folder);
        return;
    }
    // The callbacks capture copies of these texts and not the item, which a reload during the
    // transfer would delete.
    const QString key = item.Key();
    const QString name = item.Name();
    const QString target = CloudFilePane::SafeTargetPath(folder, name);
    StartTransfer(
        name,
        [target, key](CloudFileList& list, IPDF_Progress* progress) {
            return list.DownloadFile(target, key, progress);
        },
        [this, target, key, name](bool ok, const QString&) {
            if (!ok) {
                Tell(Actions(), this, QStringLiteral("Download failed."));
                return;
            }
            // The item is found again by its key: the list may have been rebuilt meanwhile.
            if (FileListRowItem* downloaded = group_ ? group_->Find(key) : nullptr) {
                downloaded->SetFilePath(target);
                RepaintItem(downloaded);
            }
            // Runs even when the row is gone, so the store learns the new path either way. An
            // entry that has a key is matched by it, and the name only finds entries without one.
            StarredFileList::UpdateEntry(name, target, key);
            if (Actions().openDocument)
                Actions().openDocument(target);
        });
}
