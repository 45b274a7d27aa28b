// HomeFileListWindow: the home page's list of recent files, as rows (list view) or tiles with
// their first page (grid view). It marks starred files and local copies of cloud files and
// offers the file commands of its item menu (its more button or a right click on it): open,
// show in folder, rename, remove the record, star and unstar, and upload to cloud storage.
// The starred and cloud panes derive from it and replace what they list and how a click on
// an item works.
//
// The first 24 entries show at once and the rest follow in batches of 32 between other
// events. Tile pictures are rendered by one loader job per list; each picture reaches its
// tile by the tile's path, and only while the window exists.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <map>
#include <memory>
#include <set>

#include "cloud/CloudProgressTransfer.h"
#include "home/FileListItems.h"
#include "home/FileThumbnail.h"
#include "home/HomeFileActions.h"

class CloudFileList;
class ItemFocus;
class PopupMenu;
class ScrollBarHelper;

class HomeFileListWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMenuId = 521;
    enum Command : int {
        kOpen = 32989,
        kStar = 32990,
        kUnstar = 32991,
        kStick = 32992,
        kUploadToCloud = 32993,
        kOpenFileDirectory = 32994,
        kRename = 32995,
        kRemoveRecord = 32996,
        kStarPressed = 34252,
        kMoveItemUp = 34254,
        kMoveItemDown = 34255,
        kRemoveRecordAlias = 34362,
    };
    static constexpr int kFirstBatch = 24;
    static constexpr int kBatch = 32;
    static constexpr int kTileWidth = 200;
    static constexpr int kTileHeight = 300;
    static constexpr int kScrollBarWidth = 8;

    explicit HomeFileListWindow(HomeFileActions actions, QWidget* parent = nullptr);
    ~HomeFileListWindow() override;

    // Rebuilds the items from the list this window shows.
    virtual void Reload(bool full);
    // A press and release on an item: selection, its menu on the more button, or its star.
    void OnItemClick(const QPoint& point);
    // Empties the list this window shows, after the user agrees; false when nothing changed.
    virtual bool Clear();

    void Refresh();
    void SetGridMode();
    void SetListMode();
    int ViewMode() const { return viewMode_; }
    void SetCornerRadius(int radius) { cornerRadius_ = radius; }

    FileListGroup* Group() const { return group_.get(); }
    FileListRowItem* ItemAtPoint(const QPoint& point) const;
    FileListRowItem* PressedItem() const { return pressed_; }
    // The item the commands act on (as a press on it would make it).
    void SetPressedItem(FileListRowItem* item) { pressed_ = item; }
    int LoadedCount() const { return loaded_; }
    int TotalCount() const { return total_; }
    bool IsLoadingMore() const { return loaded_ < total_; }
    // Whether a tile picture job still runs.
    bool IsLoadingPictures() const { return thumbnails_.IsRunning(); }
    bool EmptyStateShown() const { return emptyState_ && (!group_ || group_->Count() == 0); }
    QString EmptyHeading() const;
    QString EmptyExplanation() const;
    int ScrollPosition() const { return scroll_; }
    // The keyboard's place among the files.
    ItemFocus& Focus() const { return *focus_; }

    // The item menu's commands, on the pressed item.
    virtual void OnCommand(int command);
    void OnOpen();
    void OnStar();
    void OnUnstar();
    void OnUploadToCloud();
    void OnOpenFileDirectory();
    void OnRename();
    void OnRemoveRecord();
    void OnMoveItem(int step);

    // Creates the scroll bar while the items are taller than the window, else removes it.
    void UpdateScrollBar();

signals:
    // An upload, download or other background job of this window ended.
    void JobFinished(bool ok);

protected:
    // The commands the item menu leaves out in this window.
    virtual std::set<int> HiddenMenuCommands() const { return {kStar, kUnstar, kStick}; }
    virtual int MenuId() const { return kMenuId; }
    // Opens a double-clicked item.
    virtual void OpenItem(FileListRowItem& item);

    void ShowItemMenu(const QPoint& point);
    // A click on the item's star button; marks or unmarks the item here.
    virtual void OnStarClicked(FileListRowItem& item) { ToggleStar(item); }
    // Star button: marks or unmarks the item and its starred entry.
    void ToggleStar(FileListRowItem& item);
    // A new group of this window's mode with the list's tile size and spacing.
    void NewGroup();
    void DeleteGroup();
    void LayoutGroup();
    // Starts the picture job for the tiles that have none.
    void LoadTilePictures();
    void SetEmptyTexts(const QString& heading, const QString& explanation);
    void SetEmptyStateFlag(bool shown) { emptyState_ = shown; }
    void RepaintItem(const FileListRowItem* item);
    // Brings the home page back to the front after a dialog.
    void BringHomePageBack();

    // One background transfer at a time; progress in a small window over the list.
    bool StartTransfer(const QString& title, std::function<bool(CloudFileList&, IPDF_Progress*)> work,
                       std::function<void(bool ok, const QString& error)> done);
    bool IsTransferRunning() const { return transfer_.IsRunning(); }
    // True when the user cancelled the transfer under way, or the last one.
    bool IsTransferCancelled() const { return transfer_.IsCancelled(); }
    ICloudFileService* CloudService() const;
    const HomeFileActions& Actions() const { return actions_; }

    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    // Paints the empty state: picture, heading and explanation.
    void PaintEmptyState(QPainter& painter);
    // Where the empty state's explanation is drawn (the text itself, not its band).
    QRect EmptyExplanationRect();

    std::unique_ptr<FileListGroup> group_;
    FileListRowItem* hovered_ = nullptr;
    FileListRowItem* pressed_ = nullptr;
    FileListRowItem* selected_ = nullptr;

private:
    struct EmptyStateLayout {
        QPoint image;
        QRect heading;
        QRect explanation;
        QRect explanationText;
    };
    EmptyStateLayout LayoutEmptyState();
    void CreateItems(int first, int end);
    void OnLoadMore();
    // Lays out and draws the items made so far, and queues the next batch while more are listed.
    void ShowLoadedItems();
    void ScrollTo(int position);
    int MaxScroll() const;
    void RefreshMarks();

    HomeFileActions actions_;
    int viewMode_ = FileListGroup::kListMode;
    int cornerRadius_ = 0;
    int scroll_ = 0;
    int loaded_ = 0;
    int total_ = 0;
    // Raised by every reload, so a batch posted for an older list is dropped.
    int generation_ = 0;
    bool emptyState_ = true;
    QString emptyHeading_;
    QString emptyExplanation_;
    QImage emptyImage_;
    QImage tileMoreImage_;
    std::unique_ptr<ScrollBarHelper> scrollBar_;
    std::set<QString> starredPaths_;
    std::set<QString> starredKeys_;
    std::map<QString, QString> localCopies_;  // local path -> cloud key
    // Joined before the window goes.
    ThumbnailLoader thumbnails_;
    CloudProgressTransfer transfer_{this};
    ItemFocus* focus_ = nullptr;
};
