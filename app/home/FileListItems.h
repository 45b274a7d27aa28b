// The entries of the home page's file lists: a row per file in list view, a tile with the
// first page in grid view, and the group that lays them out as rows or as a wrapping grid,
// paints them and finds the one under a point. The windows that own a group (HomeFileListWindow
// and its panes) fill the items, set their marks and handle their clicks.
#pragma once

#include <QDate>
#include <QImage>
#include <QLocale>
#include <QRect>
#include <QString>

#include <memory>
#include <vector>

#include "base/values/FileDateText.h"

class QPainter;

// Home-page icon numbers the items draw.
namespace home_icon {
inline constexpr int kStarOutline = 8;
inline constexpr int kStarFilled = 9;
inline constexpr int kCloudBadge = 10;
inline constexpr int kWordFile = 4;
inline constexpr int kFile = 16;  // a PDF
inline constexpr int kMore = 17;
inline constexpr int kSpreadsheetFile = 19;
inline constexpr int kSlidesFile = 20;
inline constexpr int kOtherFile = 21;
inline constexpr int kFolder = 22;
}  // namespace home_icon

// The picture of a file in the lists, by the type its name's extension says (a PDF, a
// document, a spreadsheet, slides or any other file).
int FileTypeIcon(const QString& name);

// A cloud file's update time as the service sends it ("yyyy-MM-dd HH:mm:ss" or its date
// alone) in the form of FileDateText, which the lists show local files' dates in; a text that holds no such date is shown as it came.
QString CloudDateText(const QString& updateTime, const QLocale& locale = QLocale());

class FileListRowItem {
public:
    FileListRowItem() = default;
    virtual ~FileListRowItem() = default;
    FileListRowItem(const FileListRowItem&) = delete;
    FileListRowItem& operator=(const FileListRowItem&) = delete;

    // The item shows this file: path, name, size and date from the file.
    void Init(const QString& path) { SetFilePath(path); }
    // Nothing for an empty path. Otherwise the path, its file name as the item's name, and,
    // when the file's status can be read, its size and date texts.
    virtual void SetFilePath(const QString& path);
    virtual void SetRect(const QRect& rect) { rect_ = rect; }
    virtual void Paint(QPainter& painter);

    const QRect& Rect() const { return rect_; }
    const QString& Path() const { return path_; }
    const QString& Name() const { return name_; }
    // The name shown; it may carry the file's folder after the file name.
    void SetName(const QString& name) { name_ = name; }
    // The picture of the row's file type (home_icon), by the file's own name, whatever the
    // name shown carries after it; a folder's own picture for a folder.
    int TypeIcon() const { return folder_ ? home_icon::kFolder : FileTypeIcon(path_.isEmpty() ? name_ : path_); }
    const QString& DateText() const { return date_; }
    void SetDateText(const QString& text) { date_ = text; }
    const QString& SizeText() const { return size_; }
    void SetSizeText(const QString& text) { size_ = text; }
    // The cloud file's key; empty for a local file.
    const QString& Key() const { return key_; }
    void SetKey(const QString& key) { key_ = key; }
    // What identifies the item in its list: the key of a cloud file, else its path.
    const QString& Identity() const { return key_.isEmpty() ? path_ : key_; }

    bool IsStarred() const { return starred_; }
    void SetStarred(bool starred) { starred_ = starred; }
    bool IsCloud() const { return cloud_; }
    void SetCloud(bool cloud) { cloud_ = cloud; }
    bool IsHot() const { return hot_; }
    void SetHot(bool hot) { hot_ = hot; }
    bool IsChecked() const { return checked_; }
    void SetChecked(bool checked) { checked_ = checked; }
    bool IsMoreHot() const { return moreHot_; }
    void SetMoreHot(bool hot) { moreHot_ = hot; }
    bool IsStarHot() const { return starHot_; }
    void SetStarHot(bool hot) { starHot_ = hot; }

    // Recorded by painting (rows) or layout (tiles), for the owner's hit tests.
    const QRect& MoreButtonRect() const { return moreRect_; }
    const QRect& StarRect() const { return starRect_; }
    // 12 pixels left of the date text: where a row's progress display ends.
    int ProgressAnchor() const { return dateLeft_; }

    // The item's rectangle grown by one pixel, the area to repaint.
    QRect RepaintRect() const { return rect_.adjusted(-1, -1, 1, 1); }

protected:
    QRect rect_;
    QString path_;
    QString name_;
    QString date_;
    QString size_;
    QString key_;
    QRect moreRect_;
    QRect starRect_;
    int nameRight_ = 0;
    int dateLeft_ = 0;
    bool folder_ = false;  // the path names a folder, not a file
    bool starred_ = false;
    bool cloud_ = false;
    bool hot_ = false;
    bool checked_ = false;
    bool moreHot_ = false;
    bool starHot_ = false;
};

class FileListTileItem : public FileListRowItem {
public:
    // The side of the first-page picture.
    static constexpr int kThumbnailWidth = 140;
    static constexpr int kThumbnailHeight = 187;

    void SetRect(const QRect& rect) override;
    void Paint(QPainter& painter) override;

    bool HasThumbnail() const { return !thumbnail_.isNull(); }
    void SetThumbnail(const QImage& image) { thumbnail_ = image; }
    const QImage& Thumbnail() const { return thumbnail_; }
    // Not owned: the list window keeps one for all its tiles.
    void SetMoreImage(const QImage* image) { moreImage_ = image; }
    const QRect& NameRect() const { return nameRect_; }

private:
    QImage thumbnail_;
    const QImage* moreImage_ = nullptr;
    QRect cloudRect_;
    QRect dateRect_;
    QRect sizeRect_;
    QRect nameRect_;
};

class FileListGroup {
public:
    enum Mode : int { kListMode = 0, kGridMode = 1 };
    static constexpr int kDefaultRowHeight = 48;
    static constexpr int kDefaultTileWidth = 180;
    static constexpr int kDefaultTileHeight = 240;
    static constexpr int kRowGap = 2;
    static constexpr int kGridInset = 4;

    int Mode() const { return mode_; }
    void SetViewMode(int mode) { mode_ = mode; }
    void SetRowHeight(int height) { rowHeight_ = height; }
    void SetTileSize(int width, int height) {
        tileWidth_ = width;
        tileHeight_ = height;
    }
    void SetSpacing(int spacing) { spacing_ = spacing; }
    int Spacing() const { return spacing_; }

    // Stores the group's rectangle only; Layout places the items in it.
    void SetRect(const QRect& rect) { rect_ = rect; }
    const QRect& Rect() const { return rect_; }
    // Rows one below the other, or tiles in wrapping lines; the group's bottom becomes the
    // last item's bottom.
    void Layout();
    // Moves every item and the group by dy.
    void Offset(int dy);
    void Paint(QPainter& painter, const QRect& clip) const;

    void Add(std::unique_ptr<FileListRowItem> item) { items_.push_back(std::move(item)); }
    int Count() const { return static_cast<int>(items_.size()); }
    FileListRowItem* At(int index) const;
    int IndexOf(const FileListRowItem* item) const;
    // The item whose identity (key, else path) is that text; null when none.
    FileListRowItem* Find(const QString& identity) const;
    // The item that shows that local file; null when none.
    FileListRowItem* FindPath(const QString& path) const;
    FileListRowItem* HitTest(const QPoint& point) const;
    // Takes the item out and deletes it; false when it is not in the group.
    bool RemoveAndDeleteItem(const FileListRowItem* item);
    // Exchanges two items' places (and rectangles).
    void Swap(int first, int second);
    // The height of what the items cover, from the group's top.
    int ContentHeight() const;
    // Local files whose names the group shows more than once are named with their folder
    // ("name.pdf — /folder") so that they can be told apart.
    void NameSameFilesByFolder();

private:
    std::vector<std::unique_ptr<FileListRowItem>> items_;
    QRect rect_;
    int mode_ = kListMode;
    int rowHeight_ = kDefaultRowHeight;
    int tileWidth_ = kDefaultTileWidth;
    int tileHeight_ = kDefaultTileHeight;
    int spacing_ = 16;
};
