/*
 * Shows the recent files as rows or tiles and carries out the commands chosen for them. Reload
 * gathers the stars and local copies, builds a first batch of items and queues OnLoadMore until
 * the rest are read. The rectangles in group_ are window coordinates already shifted by scroll_,
 * so hit tests and painting use points as they come. hovered_, pressed_ and selected_ point into
 * group_ and must be cleared when items are deleted. The menu commands act on pressed_, which has
 * to be set before the menu opens.
 */
#include "home/HomeFileListWindow.h"

#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>

#include "plugins/runtime/PluginEntryRegistry.h"
#include "plugins/runtime/PluginMenuEntries.h"
#include "cloud/CloudFileList.h"
#include "home/HomeLook.h"
#include "home/HomeMenus.h"
#include "home/StarredFileList.h"
#include "base/resources/StringTable.h"
#include "dialogs/FileRename.h"
#include "document/RecentFileList.h"
#include "base/lang/LanguageLayer.h"
#include "ui/ScrollBarHelper.h"
#include "ui/icons/IconResources.h"
#include "ui/kit/ItemFocus.h"
#include "ui/kit/PopupMenu.h"

namespace {

// The slot numbers are keys for home_look::Color and home_look::Metric, not colours or sizes
// themselves.
constexpr int kBackgroundSlot = 225;
constexpr int kEmptyTextSlot = 207;
constexpr int kRowHeightSlot = 332;
constexpr int kTileMoreSlot = 343;
constexpr int kEmptyPictureSide = 200;
constexpr int kEmptyGap = 20;
constexpr int kWheelDivisor = 5;
constexpr int kGridSpacing = 20;
constexpr int kListSpacing = 1;
// The pictures a tile shows instead of a page: a lock for a file with a password, the file
// sign for one without a page to show.
constexpr int kLockedPage = 0;
constexpr int kPlaceholderPage = 15;
constexpr int kPictureWidth = 70;
constexpr int kPictureHeight = 93;

// A name the user typed keeps its own extension; without one it takes the file's.
QString NameWithExtension(const QString& typed, const QFileInfo& original) {
    // A dot in the first or last place does not count as the start of an extension. For
    // report.pdf, a typed "notes" becomes "notes.pdf", while "notes.txt" stays as typed.
    const qsizetype dot = typed.lastIndexOf(u'.');
    if (dot > 0 && dot < typed.size() - 1)
        return typed;
    return original.suffix().isEmpty() ? typed : typed + u'.' + original.suffix();
}

}  // namespace

HomeFileListWindow::HomeFileListWindow(HomeFileActions actions, QWidget* parent)
    : QWidget(parent), actions_(std::move(actions)) {
    // Without tracking, moves arrive only while a button is held, and nothing would light up under
    // the pointer.
    setMouseTracking(true);
    // Qt no longer clears the background before a paint, so paintEvent has to fill the whole
    // window itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    ItemFocus::Items files;
    files.count = [this] { return group_ ? group_->Count() : 0; };
    // Only count allows for a missing group_; the other callbacks rely on an index below that
    // count.
    files.rect = [this](int index) { return group_->At(index)->Rect(); };
    // Enter opens the file, as a double-click does.
    files.activate = [this](int index) { OpenItem(*group_->At(index)); };
    // Scrolls just far enough to bring the item into view. With a height of 400, scroll_ at 100
    // and an item whose bottom is 449, the new position is 100 + 449 + 1 - 400 = 150, which puts
    // its last line at 399.
    files.reveal = [this](int index) {
        const QRect item = group_->At(index)->Rect();
        if (item.top() < 0)
            ScrollTo(scroll_ + item.top());
        else if (item.bottom() >= height())
            ScrollTo(scroll_ + item.bottom() + 1 - height());
    };
    files.menu = [this](int index) {
        FileListRowItem* item = group_->At(index);
        // The keyboard sends no mouse press, so pressed_ is set here; without it the chosen
        // command would find no item to act on.
        pressed_ = item;
        item->SetChecked(true);
        selected_ = item;
        RepaintItem(item);
        ShowItemMenu(item->Rect().center());
    };
    focus_ = new ItemFocus(this, std::move(files), Qt::StrongFocus);
}

// The loader delivers to this window, so its job is ended while the members its callback uses
// still exist.
HomeFileListWindow::~HomeFileListWindow() { thumbnails_.Stop(); }

// Null both when the hook is unset and when the hook itself has no service to give.
ICloudFileService* HomeFileListWindow::CloudService() const {
    return actions_.cloudService ? actions_.cloudService() : nullptr;
}

QString HomeFileListWindow::EmptyHeading() const {
    return emptyHeading_.isEmpty() ? LoadLangString(strings::kNoRecentFiles) : emptyHeading_;
}

QString HomeFileListWindow::EmptyExplanation() const {
    return emptyExplanation_.isEmpty() ? LoadLangString(strings::kNoRecentFilesHint) : emptyExplanation_;
}

void HomeFileListWindow::SetEmptyTexts(const QString& heading, const QString& explanation) {
    emptyHeading_ = heading;
    emptyExplanation_ = explanation;
    update();
}

FileListRowItem* HomeFileListWindow::ItemAtPoint(const QPoint& point) const {
    return group_ ? group_->HitTest(point) : nullptr;
}

// The three item pointers are cleared together with the group that owns the items. A picture that
// still arrives afterwards does no harm, as its callback looks for group_ and the path again.
void HomeFileListWindow::DeleteGroup() {
    thumbnails_.Stop();
    group_.reset();
    hovered_ = pressed_ = selected_ = nullptr;
}

void HomeFileListWindow::NewGroup() {
    DeleteGroup();
    group_ = std::make_unique<FileListGroup>();
    // The view mode decides the item type, the spacing and the layout, and is read when the group
    // is made. That is why a change of mode rebuilds the list.
    group_->SetViewMode(viewMode_);
    group_->SetTileSize(kTileWidth, kTileHeight);
    group_->SetSpacing(viewMode_ == FileListGroup::kGridMode ? kGridSpacing : kListSpacing);
    // A metric of zero or less leaves the group's own row height in place.
    if (const int height = home_look::Metric(kRowHeightSlot); height > 0)
        group_->SetRowHeight(height);
}

void HomeFileListWindow::Reload(bool full) {
    if (full)
        DeleteGroup();
    // Makes queued loads of the previous list void: one that captured 3 finds 4 here and does
    // nothing.
    ++generation_;
    loaded_ = total_ = 0;
    total_ = RecentFileList::GetCount();
    if (total_ == 0) {
        UpdateScrollBar();
        update();
        return;
    }
    // The stars and local copies are collected once for each reload, so CreateItems can look a
    // file up without walking those lists for every item.
    starredPaths_.clear();
    starredKeys_.clear();
    for (int i = 0; i < StarredFileList::GetCount(); ++i) {
        const StarredFileList::Entry entry = StarredFileList::GetEntry(i);
        // An entry with a key is remembered by the key alone, even if it also has a file;
        // CreateItems finds it through the key of the local copy.
        if (!entry.key.isEmpty())
            starredKeys_.insert(entry.key);
        else if (!entry.file.isEmpty())
            starredPaths_.insert(entry.file);
    }
    localCopies_.clear();
    for (int i = 0; i < CloudFileList::GetLocalCopyCount(); ++i) {
        QString path;
        QString key;
        if (CloudFileList::GetLocalCopy(i, path, key) && !path.isEmpty())
            localCopies_[path] = key;
    }
    NewGroup();
    // Only the first batch is built at once, so a long list appears before all its files have been
    // looked up on disk.
    loaded_ = std::min(total_, kFirstBatch);
    CreateItems(0, loaded_);
    ShowLoadedItems();
}

// first and end are positions in the recent list, not in group_. Files that no longer exist are
// skipped: five entries with one missing give four items, while loaded_ still becomes 5.
void HomeFileListWindow::CreateItems(int first, int end) {
    if (viewMode_ == FileListGroup::kGridMode && tileMoreImage_.isNull()) {
        const int side = std::max(home_look::Metric(kTileMoreSlot), 16);
        tileMoreImage_ = home_look::ResourcePicture(icon_resource::kHomePage, home_icon::kMore - 1, side, side);
    }
    for (int i = first; i < end; ++i) {
        const QString path = RecentFileList::GetEntry(i).file;
        if (path.isEmpty() || !QFileInfo::exists(path))
            continue;
        std::unique_ptr<FileListRowItem> item;
        if (viewMode_ == FileListGroup::kGridMode) {
            auto tile = std::make_unique<FileListTileItem>();
            // The tiles get a pointer to the window's picture, so tileMoreImage_ must stay in
            // place as long as they live; it is loaded only while it is null.
            tile->SetMoreImage(tileMoreImage_.isNull() ? nullptr : &tileMoreImage_);
            item = std::move(tile);
        } else {
            item = std::make_unique<FileListRowItem>();
        }
        item->Init(path);
        // The path is tried first. A local copy of a cloud file may be starred under its key
        // instead, so its key is looked up as well.
        bool starred = starredPaths_.count(path) > 0;
        if (const auto copy = localCopies_.find(path); copy != localCopies_.end()) {
            item->SetCloud(true);
            if (!starred && !copy->second.isEmpty())
                starred = starredKeys_.count(copy->second) > 0;
        }
        item->SetStarred(starred);
        group_->Add(std::move(item));
    }
    // Done after each batch, because a new file may share its name with one from an earlier batch.
    group_->NameSameFilesByFolder();
}

void HomeFileListWindow::OnLoadMore() {
    // The list may have been cleared since this call was queued, which leaves no group to add to.
    if (!group_ || !IsLoadingMore())
        return;
    const int end = std::min(loaded_ + kBatch, total_);
    CreateItems(loaded_, end);
    loaded_ = end;
    ShowLoadedItems();
}

void HomeFileListWindow::ShowLoadedItems() {
    LayoutGroup();
    LoadTilePictures();
    update();
    if (IsLoadingMore()) {
        const int generation = generation_;
        // Queuing lets the event loop handle input and painting between two batches. The window is
        // the call's context, so a call still waiting when the window is destroyed is dropped.
        QMetaObject::invokeMethod(
            this,
            [this, generation] {
                if (generation == generation_)
                    OnLoadMore();
            },
            Qt::QueuedConnection);
    }
}

// The order matters: SetRect puts the group back at the top of the window, Layout places the items
// from there, and UpdateScrollBar then shifts them by scroll_. Without the last step the list
// would jump to its start on each new batch.
void HomeFileListWindow::LayoutGroup() {
    if (!group_)
        return;
    group_->SetRect(rect());
    group_->Layout();
    UpdateScrollBar();
}

void HomeFileListWindow::LoadTilePictures() {
    if (!group_ || group_->Mode() != FileListGroup::kGridMode)
        return;
    QStringList paths;
    // Start cancels the job of the previous batch, so the whole group is searched again and the
    // tiles that job did not reach are asked for once more.
    for (int i = 0; i < group_->Count(); ++i) {
        auto* tile = dynamic_cast<FileListTileItem*>(group_->At(i));
        if (tile && !tile->HasThumbnail() && !tile->Path().isEmpty())
            paths << tile->Path();
    }
    thumbnails_.Start(this, paths, FileListTileItem::kThumbnailWidth, FileListTileItem::kThumbnailHeight,
                      [this](const QString& path, const FileThumbnail& thumbnail) {
                          // The tile is looked up by path when its picture arrives, since it may
                          // have been removed or renamed while the page was rendered. A picture
                          // without a tile is dropped.
                          auto* tile = group_ ? dynamic_cast<FileListTileItem*>(group_->FindPath(path)) : nullptr;
                          if (!tile)
                              return;
                          QImage picture = thumbnail.image;
                          // The loader gives an image for Page only, so the other two kinds take
                          // theirs from the resources.
                          if (thumbnail.kind != FileThumbnail::Kind::Page)
                              picture = thumbnail.kind == FileThumbnail::Kind::Locked
                                            ? home_look::ResourcePicture(icon_resource::kPasswordDialog, kLockedPage,
                                                                         kPictureWidth, kPictureHeight)
                                            : home_look::ResourcePicture(icon_resource::kHomePage, kPlaceholderPage,
                                                                         kPictureWidth, kPictureHeight);
                          if (picture.isNull())
                              picture = QImage(kPictureWidth, kPictureHeight, QImage::Format_ARGB32);
                          tile->SetThumbnail(picture);
                          tile->SetRect(tile->Rect());
                          RepaintItem(tile);
                      });
}

void HomeFileListWindow::Refresh() {
    // Reload lays out the items it creates but returns early for an empty recent list; with no
    // group left, LayoutGroup then does nothing.
    Reload(true);
    LayoutGroup();
}

void HomeFileListWindow::SetGridMode() {
    if (viewMode_ == FileListGroup::kGridMode)
        return;
    viewMode_ = FileListGroup::kGridMode;
    // Before the first load there is nothing to rebuild; the stored mode is picked up by NewGroup.
    // Asking for the current mode again keeps the items and the scroll position.
    if (group_)
        Refresh();
}

void HomeFileListWindow::SetListMode() {
    if (viewMode_ == FileListGroup::kListMode)
        return;
    viewMode_ = FileListGroup::kListMode;
    if (group_)
        Refresh();
}

// Returns false when the user declines, with nothing changed. A load still queued after the
// clearing finds no group_ and stops.
bool HomeFileListWindow::Clear() {
    if (!AskConfirm(actions_, this, LoadLangString(strings::kClearRecentQuestion)))
        return false;
    DeleteGroup();
    RecentFileList::Clear();
    total_ = loaded_ = 0;
    UpdateScrollBar();
    update();
    return true;
}

int HomeFileListWindow::MaxScroll() const {
    if (!group_)
        return 0;
    // Leaves a gap as high as the bar is wide below the last item. With content of 1000, a height
    // of 400 and a bar w wide, the furthest position is 600 + w.
    return std::max(0, group_->ContentHeight() - height() + kScrollBarWidth);
}

// Brings the bar, scroll_ and the item positions into agreement, so it must run after any change
// of content, window size or scroll_. The bar exists only while the content is higher than the
// window.
void HomeFileListWindow::UpdateScrollBar() {
    const int content = group_ ? group_->ContentHeight() : 0;
    if (group_ && group_->Count() > 0 && content > height()) {
        if (!scrollBar_) {
            scrollBar_ = std::make_unique<ScrollBarHelper>(this, ScrollBarHelper::kVertical);
            connect(scrollBar_.get(), &ScrollBarHelper::Scroll, this, [this](int, int code, int position) {
                switch (code) {
                case ScrollBarHelper::kPageUp: ScrollTo(scroll_ - height()); break;
                case ScrollBarHelper::kPageDown: ScrollTo(scroll_ + height()); break;
                case ScrollBarHelper::kThumbTrack: ScrollTo(position); break;
                default: break;
                }
            });
        }
        scrollBar_->track = QRect(width() - kScrollBarWidth, 0, kScrollBarWidth, height());
        // The page is one more than the height, so that range less page plus one equals MaxScroll:
        // 1000 + w - 401 + 1 = 600 + w.
        scrollBar_->SetRange(0, content + kScrollBarWidth, height() + 1);
        // A larger window or shorter content can leave scroll_ past the end: at 500 with a new
        // maximum of 300 it becomes 300.
        scroll_ = std::clamp(scroll_, 0, MaxScroll());
        scrollBar_->SetPos(scroll_);
    } else {
        scrollBar_.reset();
        scroll_ = 0;
    }
    // Offset moves by a distance, so the group's present top is taken off first. With the top at
    // -40 and scroll_ at 100 it moves by -60 and ends at -100; a second run moves it by 0.
    if (group_)
        group_->Offset(-scroll_ - group_->Rect().top());
}

void HomeFileListWindow::ScrollTo(int position) {
    if (!group_)
        return;
    // Callers may pass positions outside the range, such as a page up near the top: 50 - 400
    // becomes 0.
    const int clamped = std::clamp(position, 0, MaxScroll());
    if (clamped == scroll_)
        return;
    scroll_ = clamped;
    UpdateScrollBar();
    update();
}

void HomeFileListWindow::RepaintItem(const FileListRowItem* item) {
    if (item)
        update(item->RepaintRect());
}

void HomeFileListWindow::BringHomePageBack() {
    if (QWidget* page = parentWidget()) {
        page->raise();
        page->setFocus();
    }
}

void HomeFileListWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (cornerRadius_ > 0 && !size().isEmpty()) {
        // The mask is a region of fixed size, so it is made anew for each size. cornerRadius_ is
        // halved here: a value of 12 rounds each corner with a radius of 6.
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), cornerRadius_ / 2.0, cornerRadius_ / 2.0);
        setMask(QRegion(path.toFillPolygon().toPolygon()));
    }
    LayoutGroup();
}

void HomeFileListWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Loads on the first show, and again on later ones as long as the recent list was empty.
    // Otherwise the items stay and only their marks are renewed, as stars and local copies may
    // have changed while the window was hidden.
    if (!group_ && total_ == 0)
        Reload(true);
    else
        RefreshMarks();
}

// Asks the starred and cloud lists directly, because the sets that Reload filled show only the
// state at that time.
void HomeFileListWindow::RefreshMarks() {
    if (!group_)
        return;
    for (int i = 0; i < group_->Count(); ++i) {
        FileListRowItem* item = group_->At(i);
        // An item with a key of its own is left alone; the checks below go by path.
        if (!item->Key().isEmpty())
            continue;
        item->SetStarred(StarredFileList::ContainsFile(item->Path()));
        item->SetCloud(CloudFileList::IsLocalCopyPath(item->Path()));
        if (!item->IsCloud() || item->IsStarred())
            continue;
        // A cloud file may be starred by key only. Each starred key is traced to its local copy,
        // and the item is starred if that copy is its file.
        for (int s = 0; s < StarredFileList::GetCount(); ++s) {
            const QString key = StarredFileList::GetEntry(s).key;
            if (!key.isEmpty() && CloudFileList::FindLocalPath(key) == item->Path()) {
                item->SetStarred(true);
                break;
            }
        }
    }
    update();
}

void HomeFileListWindow::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(rect(), home_look::Color(kBackgroundSlot));
    // A group can exist without items, when all the recent files are gone from the disk, and then
    // shows the empty state too.
    if (group_ && group_->Count() > 0)
        group_->Paint(painter, event->rect());
    else
        PaintEmptyState(painter);
    // The bar and the focus frame come last so that no item paints over them.
    if (scrollBar_)
        scrollBar_->Draw(painter);
    focus_->PaintFrame(painter);
}

// The picture is centred on a quarter of the height and the texts follow below it. In a window 800
// high, a picture of 200 spans 100 to 300 and the heading starts at 320; without a picture it
// starts at 220.
HomeFileListWindow::EmptyStateLayout HomeFileListWindow::LayoutEmptyState() {
    if (emptyImage_.isNull())
        emptyImage_ =
            home_look::ResourcePicture(icon_resource::kEmptyFileList, 0, kEmptyPictureSide, kEmptyPictureSide);
    EmptyStateLayout layout;
    int top = height() / 4;
    if (!emptyImage_.isNull()) {
        // On a scaled screen the image can have more pixels than its size in the window, and the
        // layout needs the latter.
        const QSize size = emptyImage_.deviceIndependentSize().toSize();
        layout.image = QPoint((width() - size.width()) / 2, height() / 4 - size.height() / 2);
        top = height() / 4 + size.height() / 2;
    }
    layout.heading = QRect(0, top + kEmptyGap, width(), QFontMetrics(home_look::Font(10.5f, true)).height());
    const QRect room(kEmptyGap, layout.heading.bottom() + 1 + kEmptyGap, width() - 2 * kEmptyGap, height());
    // explanationText hugs the wrapped text, while explanation keeps the full width of the room,
    // so that painting wraps and centres in the same width as measuring.
    layout.explanationText =
        QFontMetrics(home_look::Font(9.0f))
            .boundingRect(room, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, EmptyExplanation());
    layout.explanation = QRect(room.left(), room.top(), room.width(), layout.explanationText.height());
    return layout;
}

QRect HomeFileListWindow::EmptyExplanationRect() { return LayoutEmptyState().explanationText; }

void HomeFileListWindow::PaintEmptyState(QPainter& painter) {
    if (!emptyState_)
        return;
    const EmptyStateLayout layout = LayoutEmptyState();
    if (!emptyImage_.isNull())
        painter.drawImage(layout.image, emptyImage_);
    painter.setPen(home_look::Color(kEmptyTextSlot));
    painter.setFont(home_look::Font(10.5f, true));
    painter.drawText(layout.heading, Qt::AlignCenter | Qt::TextSingleLine, EmptyHeading());
    painter.setFont(home_look::Font(9.0f));
    // The added height keeps the last line from being cut off if the text takes more lines when
    // painted than when measured.
    painter.drawText(layout.explanation.adjusted(0, 0, 0, height()), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                     EmptyExplanation());
}

void HomeFileListWindow::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    // The bar lies over the items' area, so it is offered each mouse event first and keeps those
    // it handles.
    if (scrollBar_ && scrollBar_->OnLButtonDown(point.x(), point.y()))
        return;
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)
        return;
    if (pressed_) {
        pressed_->SetChecked(false);
        RepaintItem(pressed_);
    }
    // Null for a press beside the items, which leaves the commands nothing to act on. The item is
    // marked as checked only on release.
    pressed_ = ItemAtPoint(point);
}

void HomeFileListWindow::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (scrollBar_ && scrollBar_->OnLButtonUp(point.x(), point.y()))
        return;
    if (event->button() == Qt::LeftButton) {
        OnItemClick(point);
        return;
    }
    // A right click on an item opens its menu, as its more button does.
    if (event->button() == Qt::RightButton && pressed_ && ItemAtPoint(point) == pressed_) {
        pressed_->SetChecked(true);
        selected_ = pressed_;
        RepaintItem(pressed_);
        ShowItemMenu(point);
    }
}

void HomeFileListWindow::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (scrollBar_ && scrollBar_->OnMouseMove(event->buttons() & Qt::LeftButton, point.x(), point.y()))
        return;
    FileListRowItem* item = ItemAtPoint(point);
    if (item != hovered_) {
        // The old item loses all three highlights at once, since its star and more button cannot
        // stay lit without the pointer.
        if (hovered_) {
            hovered_->SetHot(false);
            hovered_->SetMoreHot(false);
            hovered_->SetStarHot(false);
            RepaintItem(hovered_);
        }
        hovered_ = item;
        if (hovered_) {
            hovered_->SetHot(true);
            RepaintItem(hovered_);
        }
    }
    if (!hovered_)
        return;
    const bool moreHot = hovered_->MoreButtonRect().contains(point);
    const bool starHot = hovered_->StarRect().contains(point);
    // Moves come in quick succession, so the item is repainted only when one of the two highlights
    // changes.
    if (moreHot != hovered_->IsMoreHot() || starHot != hovered_->IsStarHot()) {
        hovered_->SetMoreHot(moreHot);
        hovered_->SetStarHot(starHot);
        RepaintItem(hovered_);
    }
}

void HomeFileListWindow::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (hovered_) {
        hovered_->SetHot(false);
        hovered_->SetMoreHot(false);
        hovered_->SetStarHot(false);
        RepaintItem(hovered_);
    }
    hovered_ = nullptr;
}

// Qt sends this in place of the second press, so pressed_ still holds the item of the first. The
// star and the more button are left out, because their clicks are handled on release and must not
// open the file.
void HomeFileListWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    FileListRowItem* item = ItemAtPoint(event->position().toPoint());
    if (item && item == hovered_ && !item->MoreButtonRect().contains(event->position().toPoint()) &&
        !item->StarRect().contains(event->position().toPoint()))
        OpenItem(*item);
}

void HomeFileListWindow::wheelEvent(QWheelEvent* event) {
    if (!group_ || group_->Count() == 0 || !scrollBar_)
        return;
    // A usual wheel step of 120 moves the list by 24 pixels; turning the wheel up gives a positive
    // delta and lowers the position.
    ScrollTo(scroll_ - event->angleDelta().y() / kWheelDivisor);
}

void HomeFileListWindow::OpenItem(FileListRowItem& item) {
    // The path is copied before the hooks run, as they may reload the list and delete the item
    // that the reference names.
    const QString path = item.Path();
    if (path.isEmpty())
        return;
    if (actions_.hideHomePage)
        actions_.hideHomePage();
    if (actions_.openDocument)
        actions_.openDocument(path);
}

void HomeFileListWindow::OnItemClick(const QPoint& point) {
    FileListRowItem* item = ItemAtPoint(point);
    if (!item)
        return;
    if (item == pressed_) {
        item->SetChecked(true);
        selected_ = item;
        RepaintItem(item);
    } else {
        // Press and release were on different items, so this is no click and nothing is selected.
        pressed_ = nullptr;
    }
    if (item->MoreButtonRect().contains(point))
        ShowItemMenu(point);
    else if (item->StarRect().contains(point))
        OnStarClicked(*item);
}

void HomeFileListWindow::ShowItemMenu(const QPoint& point) {
    PopupMenu menu(this);
    home_menu::Fill(menu, MenuId(), HiddenMenuCommands());
    // Plugin entries join only the menu with kMenuId; a list that answers another MenuId shows
    // just its own commands.
    plugins::PluginEntryRegistry& pluginEntries = plugins::PluginEntryRegistry::Instance();
    if (MenuId() == kMenuId)
        plugins::AppendPluginMenuItems(pluginEntries, menu, PELCARO_MENU_RECENT_FILES);
    const int chosen = TrackMenu(actions_, menu, mapToGlobal(point));
    BringHomePageBack();
    // The plugins are asked first, and OnCommand gets only what they do not take. A closed menu
    // gives 0 and reaches neither.
    if (chosen != 0 && !plugins::InvokePluginMenuCommand(pluginEntries, chosen, nullptr))
        OnCommand(chosen);
}

void HomeFileListWindow::ToggleStar(FileListRowItem& item) {
    // The item is switched first, and its new state decides whether the entry is added or removed.
    // An item without a path is stored under its name.
    item.SetStarred(!item.IsStarred());
    RepaintItem(&item);
    if (item.IsStarred()) {
        const QString file = item.Path().isEmpty() ? item.Name() : item.Path();
        StarredFileList::Add({file, item.Key(), item.DateText(), item.SizeText()});
    } else {
        StarredFileList::RemoveItem(item.Path(), item.Key());
    }
}

void HomeFileListWindow::OnCommand(int command) {
    switch (command) {
    case kOpen: OnOpen(); break;
    case kStar: OnStar(); break;
    case kUnstar: OnUnstar(); break;
    case kUploadToCloud: OnUploadToCloud(); break;
    case kOpenFileDirectory: OnOpenFileDirectory(); break;
    case kRename: OnRename(); break;
    case kRemoveRecord:
    case kRemoveRecordAlias: OnRemoveRecord(); break;
    case kMoveItemUp: OnMoveItem(-1); break;
    case kMoveItemDown: OnMoveItem(1); break;
    default: break;
    }
}

void HomeFileListWindow::OnOpen() {
    if (pressed_)
        OpenItem(*pressed_);
}

void HomeFileListWindow::OnStar() {
    // ToggleStar only flips the state, so without this check starring a starred file would take
    // its star away.
    if (!pressed_ || pressed_->IsStarred())
        return;
    ToggleStar(*pressed_);
}

void HomeFileListWindow::OnUnstar() {
    if (!pressed_ || !pressed_->IsStarred())
        return;
    ToggleStar(*pressed_);
}

void HomeFileListWindow::OnOpenFileDirectory() {
    if (!pressed_ || pressed_->Path().isEmpty())
        return;
    if (actions_.showInFolder)
        actions_.showInFolder(pressed_->Path());
    BringHomePageBack();
}

void HomeFileListWindow::OnRemoveRecord() {
    if (!pressed_ || !group_)
        return;
    // The path and key are copied because the item is deleted before the two lists are told.
    const QString path = pressed_->Path();
    const QString key = pressed_->Key();
    group_->RemoveAndDeleteItem(pressed_);
    // All three pointers are cleared, as the pointer and the selection are often on the very item
    // that was removed.
    hovered_ = pressed_ = selected_ = nullptr;
    LayoutGroup();
    RecentFileList::RemoveByPath(path);
    StarredFileList::RemoveItem(path, key);
    update();
    BringHomePageBack();
}

void HomeFileListWindow::OnRename() {
    if (!pressed_ || pressed_->Path().isEmpty())
        return;
    // The item may go while the dialog runs (a reload): it is found again by its path.
    const QString oldPath = pressed_->Path();
    const QFileInfo info(oldPath);
    // The extension is left out of the offer and put back by NameWithExtension: plan.pdf is
    // offered as "plan", and typing "draft" gives "draft.pdf".
    const QString offered = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
    const QString typed = AskName(actions_, this, offered).trimmed();
    BringHomePageBack();
    if (typed.isEmpty())
        return;
    const QString newName = NameWithExtension(typed, info);
    // The name is checked with its extension added and before the disk is touched. The made-up
    // BadName result lets this case share RenameErrorText with the real failures.
    if (newName.contains(u'\\') || !IsValidBaseName(newName)) {
        Tell(actions_, this, RenameErrorText(RenameResult{RenameOutcome::BadName, {}, {}}, newName));
        return;
    }
    const RenameResult renamed = RenameFileInPlace(oldPath, newName);
    if (renamed.outcome != RenameOutcome::Renamed) {
        Tell(actions_, this, RenameErrorText(renamed, newName));
        return;
    }
    // The lists follow only after the file has its new name; after a failed rename they must keep
    // the old path, which is still the right one.
    RecentFileList::ReplacePath(oldPath, renamed.newPath, -1);
    StarredFileList::ReplaceFile(oldPath, renamed.newPath);
    CloudFileList::ReplaceLocalCopyPath(oldPath, renamed.newPath);
    // The item still carries the old path at this point, so that is the one to search for.
    if (FileListRowItem* item = group_ ? group_->FindPath(oldPath) : nullptr) {
        item->SetFilePath(renamed.newPath);
        RepaintItem(item);
    }
}

void HomeFileListWindow::OnMoveItem(int step) {
    if (!pressed_ || !group_)
        return;
    const int index = group_->IndexOf(pressed_);
    const int other = index + step;
    // Covers an item no longer in the group and both ends of the list: moving item 0 up gives -1,
    // and nothing happens.
    if (index < 0 || other < 0 || other >= group_->Count())
        return;
    // Only the group's order changes here; a later Reload builds the items in the order of the
    // recent list again.
    group_->Swap(index, other);
    pressed_ = nullptr;
    update();
}

void HomeFileListWindow::OnUploadToCloud() {
    if (!pressed_ || pressed_->Path().isEmpty())
        return;
    const QString path = pressed_->Path();
    const QString name = QFileInfo(path).fileName();
    StartTransfer(
        LoadLangString(strings::kUploading).arg(name),
        [path, name](CloudFileList& list, IPDF_Progress* progress) {
            QString key;
            return list.UploadFile(path, name, key, progress);
        },
        [this](bool ok, const QString& error) {
            if (ok) {
                // The file may now count as a local copy of a cloud file, which its cloud mark has
                // to show.
                RefreshMarks();
                return;
            }
            // The user already knows about a transfer they cancelled, so no message follows.
            if (IsTransferCancelled())
                return;
            Tell(actions_, this, error.isEmpty() ? QStringLiteral("Upload Failed") : error);
            BringHomePageBack();
        });
}

bool HomeFileListWindow::StartTransfer(const QString& title, std::function<bool(CloudFileList&, IPDF_Progress*)> work,
                                       std::function<void(bool, const QString&)> done) {
    // One transfer per window: a second request while one runs is refused.
    ICloudFileService* service = CloudService();
    // Carries the error text out of the work, since the CloudFileList it comes from is gone by the
    // time done runs.
    struct Outcome {
        bool ok = false;
        QString error;
    };
    return transfer_.Run<Outcome>(
        title,
        [service, work](IPDF_Progress* progress) {
            CloudFileList list(service);
            Outcome outcome;
            outcome.ok = work(list, progress);
            outcome.error = list.ErrorText();
            return outcome;
        },
        [this, done](Outcome outcome) {
            // done runs before the signal, so receivers of JobFinished see the list with its marks
            // already renewed.
            done(outcome.ok, outcome.error);
            emit JobFinished(outcome.ok);
        });
}
