/*
 * Draws the cloud files as rows and runs their commands. Showing or refreshing the pane starts
 * loader_, whose worker fills a new list, and OnCloudListLoaded() copies that into items_, which
 * painting and hit testing use. Commands act on the row in pressed_ and go through
 * StartTransfer(), which runs them on job_ with a progress window and then calls a completion
 * step. Workers capture copies of keys and paths, never the pane or its rows, because items_ may
 * be replaced while they run.
 */
#include "cloud/CloudFilePane.h"

#include "cloud/TextUtils.h"
#include "resources/StringTable.h"
#include "shell/dialogs/CVktEdt_PromptDlg.h"
#include "shell/lang/LanguageLayer.h"
#include "ui/ThemeManager.h"
#include "ui/ThemeSlots.h"
#include "ui/kit/CVktEdt_LoadingSpinner.h"
#include "ui/kit/CVktEdt_ProgressWnd.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

constexpr int kMoreButtonWidth = 40;
constexpr int kTextInset = 16;
constexpr int kEmptyGap = 20;

// The fallback, an ARGB value, is used while there is no theme manager or it is not ready, so the
// pane can paint at any time.
QColor ThemeColor(int slot, QRgb fallback) {
    const CVktEdt_ThemeManager* theme = CVktEdt_ThemeManager::PeekInstance();
    return theme && theme->IsReady() ? QColor::fromRgba(theme->Color(slot)) : QColor::fromRgba(fallback);
}

// The local file's name without folder and extension.
QString TitleOf(const QString& path) {
    // Only the last extension is dropped: "report.v2.pdf" gives "report.v2".
    return QFileInfo(path).completeBaseName();
}

}  // namespace

// Starts no load; the first showEvent() does that. The two texts set here are replaced once a load
// or a deletion leaves the pane without rows.
CloudFilePane::CloudFilePane(ICloudFileService* service, QWidget* parent)
    : QWidget(parent),
      service_(service),
      emptyTitle_(LoadLangString(strings::kCloudEmptyTitle)),
      emptyHint_(LoadLangString(strings::kCloudEmptyHint)) {
    setMouseTracking(true);
}

CloudFilePane::~CloudFilePane() {
    // Cancelled first so that a running transfer can end early: job_ is joined when the members
    // are destroyed, which happens after this body.
    if (progress_)
        progress_->Cancel();
    CloseProgress();
}

// Null for any index outside the rows, including the -1 that pressed_ holds when no row is chosen.
// The pointer is good only until items_ changes, so callers copy what they need later.
const HomeFileItem* CloudFilePane::Item(int index) const {
    return index >= 0 && index < static_cast<int>(items_.size()) ? &items_[static_cast<size_t>(index)] : nullptr;
}

void CloudFilePane::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    StartCloudLoad();
}

void CloudFilePane::StartCloudLoad() {
    // A request during a running load is dropped; the load already under way will deliver the
    // rows.
    if (loader_.IsRunning())
        return;
    if (!spinner_) {
        spinner_ = new CVktEdt_LoadingSpinner(this);
        spinner_->resize(kSpinnerSize, kSpinnerSize);
    }
    spinner_->move(rect().center() - QPoint(kSpinnerSize / 2, kSpinnerSize / 2));
    spinner_->show();
    // Keeps the empty-state text from being drawn behind the spinner while the answer is still
    // open.
    showEmpty_ = false;
    loading_ = true;
    // Copied to a local so that the worker's lambda does not have to capture the pane.
    ICloudFileService* service = service_;
    loader_.Run<std::shared_ptr<CloudFileList>>(
        this,
        [service] {
            // The list is made and filled entirely on the worker. MatchLocalCopies() must follow
            // Reload(), whose entries it completes, and its hashing of local files stays off the
            // user-interface thread.
            auto list = std::make_shared<CloudFileList>(service);
            list->Reload();
            list->MatchLocalCopies();
            return list;
        },
        [this](std::shared_ptr<CloudFileList> list) { OnCloudListLoaded(std::move(list)); });
}

// Unlike StartCloudLoad(), this removes the rows at once. pressed_ is reset with them, as its
// index would no longer name a row.
void CloudFilePane::RefreshCloudList() {
    items_.clear();
    pressed_ = -1;
    update();
    StartCloudLoad();
}

void CloudFilePane::OnCloudListLoaded(std::shared_ptr<CloudFileList> list) {
    delete spinner_;
    spinner_ = nullptr;
    loading_ = false;
    showEmpty_ = true;
    items_.clear();
    pressed_ = -1;
    // Files without a name are left out, so a row's index can differ from the file's index in the
    // list.
    for (int i = 0; i < list->Count(); ++i)
        if (!list->GetName(i).isEmpty())
            items_.push_back(*list->At(i));
    if (items_.empty())
        ShowCloudEmptyState();
    update();
    emit JobFinished(list->ErrorKind() == 0);
}

void CloudFilePane::ShowCloudEmptyState() {
    emptyTitle_ = LoadLangString(strings::kCloudNoFilesYet);
    emptyHint_ = LoadLangString(strings::kCloudNoFilesHint);
    update();
}

// Rows have a fixed height and start at the top edge: index 2 begins at y = 96 and ends at 143.
// IndexAt() is the inverse and must change together with this.
QRect CloudFilePane::RowRect(int index) const {
    return QRect(0, index * kRowHeight, width(), kRowHeight);
}

QRect CloudFilePane::MoreButtonRect(int index) const {
    // QRect::right() is left + width - 1, so in a pane 600 wide the button covers x = 559 to 598.
    const QRect row = RowRect(index);
    return QRect(row.right() - kMoreButtonWidth, row.top(), kMoreButtonWidth, row.height());
}

int CloudFilePane::IndexAt(const QPoint& point) const {
    // Needed because integer division rounds towards zero: y = -10 would otherwise give row 0.
    if (point.y() < 0)
        return -1;
    const int index = point.y() / kRowHeight;
    return index < static_cast<int>(items_.size()) ? index : -1;
}

void CloudFilePane::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (spinner_)
        spinner_->move(rect().center() - QPoint(kSpinnerSize / 2, kSpinnerSize / 2));
}

// Rows take precedence; the empty-state text appears only when there are none and a load has
// finished. Colours are looked up on every paint, so a changed theme shows at the next repaint.
void CloudFilePane::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ThemeColor(theme_slot::kWindowBackground, 0xFFFFFFFF));
    const QColor text = ThemeColor(theme_slot::kText, 0xFF1F1F1F);
    const QColor secondary = ThemeColor(theme_slot::kSecondaryText, 0xFF7A7A7A);
    if (!items_.empty()) {
        for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
            const QRect row = RowRect(i);
            if (i == pressed_)
                painter.fillRect(row, ThemeColor(theme_slot::kControlBackground, 0xFFEFF1F5));
            painter.setPen(text);
            // The columns are measured from the right edge, and the name takes what is left. In a
            // pane 600 wide the name runs from x = 16 to 319, the time starts at 319, the size
            // spans 469 to 548 and the button starts at 559.
            const QRect nameRect = row.adjusted(kTextInset, 0, -(kMoreButtonWidth + 240), 0);
            // Eliding in the middle keeps both the start of a long name and its extension
            // readable.
            painter.drawText(nameRect, Qt::AlignVCenter | Qt::AlignLeft,
                             painter.fontMetrics().elidedText(items_[i].name, Qt::ElideMiddle, nameRect.width()));
            painter.setPen(secondary);
            painter.drawText(QRect(row.right() - kMoreButtonWidth - 240, row.top(), 140, row.height()),
                             Qt::AlignVCenter | Qt::AlignLeft, items_[i].updateTime);
            painter.drawText(QRect(row.right() - kMoreButtonWidth - 90, row.top(), 80, row.height()),
                             Qt::AlignVCenter | Qt::AlignRight, items_[i].sizeText);
            painter.drawText(MoreButtonRect(i), Qt::AlignCenter, QStringLiteral("\u22EF"));
            painter.setPen(ThemeColor(theme_slot::kLine, 0xFFE5E5E5));
            painter.drawLine(row.bottomLeft(), row.bottomRight());
        }
        return;
    }
    if (!showEmpty_)
        return;
    QFont title = font();
    title.setPointSizeF(10.5);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(text);
    const int titleTop = height() / 4 + kEmptyGap;
    const int titleHeight = painter.fontMetrics().height();
    painter.drawText(QRect(0, titleTop, width(), titleHeight), Qt::AlignCenter, emptyTitle_);
    QFont hint = font();
    hint.setPointSizeF(9);
    painter.setFont(hint);
    painter.setPen(secondary);
    painter.drawText(QRect(kTextInset, titleTop + titleHeight + kEmptyGap, width() - 2 * kTextInset, height()),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, emptyHint_);
}

// Any mouse button selects the row under it, and a press below the rows selects none (-1). The
// selection outlives the release because the menu commands read it.
void CloudFilePane::mousePressEvent(QMouseEvent* event) {
    pressed_ = IndexAt(event->position().toPoint());
    update();
}

void CloudFilePane::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    const int index = IndexAt(point);
    // The press and the release must hit the same row, so dragging to another row before letting
    // go does nothing.
    if (index < 0 || index != pressed_ || event->button() != Qt::LeftButton)
        return;
    if (MoreButtonRect(index).contains(point))
        ShowItemMenu(mapToGlobal(point));
}

void CloudFilePane::mouseDoubleClickEvent(QMouseEvent* event) {
    const int index = IndexAt(event->position().toPoint());
    if (index >= 0)
        OpenCloudItem(index);
}

void CloudFilePane::contextMenuEvent(QContextMenuEvent* event) {
    // Set before the menu opens, because the commands act on pressed_ and not on the position of
    // the click.
    pressed_ = IndexAt(event->pos());
    update();
    if (pressed_ >= 0)
        ShowItemMenu(event->globalPos());
}

void CloudFilePane::ShowItemMenu(const QPoint& globalPos) {
    QMenu menu(this);
    // A null text stands for a separator. The command id travels in the action's data, from where
    // it goes to OnCommand().
    const std::pair<int, const char*> entries[] = {
        {kOpen, "Open"},       {0, nullptr},     {kDownload, "Download"}, {kUpdateToCloud, "Update to Cloud"},
        {kUpdateFromCloud, "Update from Cloud"}, {0, nullptr}, {kOpenFileDirectory, "Open File Directory"},
        {kDelete, "Delete"},
    };
    for (const auto& [id, text] : entries) {
        if (!text) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(QString::fromLatin1(text));
        action->setData(id);
    }
    // exec() runs its own event loop, so a load may finish while the menu is open and reset
    // pressed_ to -1; the item commands then find no item and do nothing. Dismissing the menu
    // yields null.
    if (QAction* chosen = menu.exec(globalPos))
        OnCommand(chosen->data().toInt());
}

// Refresh and upload need no row. The other commands pass pressed_ on or look it up themselves,
// and an index without a row is ignored; so is an unknown command.
void CloudFilePane::OnCommand(int command) {
    switch (command) {
    case kRefresh: RefreshCloudList(); break;
    case kOpen: OpenCloudItem(pressed_); break;
    case kUpdateToCloud: UpdateCloudItemFromLocal(pressed_); break;
    case kUpdateFromCloud: UpdateLocalFromCloudItem(pressed_); break;
    case kDelete: DeleteCloudItem(pressed_); break;
    case kOpenFileDirectory:
        if (const HomeFileItem* item = Item(pressed_)) {
            const QString path = CloudFileList::FindLocalPath(item->key);
            if (!path.isEmpty())
                emit ShowFolderRequested(QFileInfo(path).absolutePath());
        }
        break;
    case kDownload:
        if (const HomeFileItem* item = Item(pressed_)) {
            // The empty folder argument makes SafeTargetPath() return just the cleaned name,
            // without a number. After the dialog only the index is used, not item, since the rows
            // may have been replaced while it was open.
            const QString path = QFileDialog::getSaveFileName(
                this, QString(), QDir(CloudDownloadFolder()).filePath(SafeTargetPath({}, item->name)),
                QStringLiteral("All Files (*)"));
            if (!path.isEmpty())
                DownloadItemTo(pressed_, path, true);
        }
        break;
    case kUpload: {
        const QString path = QFileDialog::getOpenFileName(
            this, QString(), QString(),
            QStringLiteral("All Supported Files (*.pdf *.ofd *.docx *.pptx *.xlsx);;PDF Files (*.pdf);;"
                           "Image Files (*.bmp *.dib *.jpg *.jpeg *.jpe *.gif *.tif *.tiff *.png)"));
        if (!path.isEmpty())
            UploadFile(path);
        break;
    }
    default: break;
    }
}

QString CloudFilePane::CloudDownloadFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Pelcaro Cloud");
}

// Control characters go before the leading dots, so a dot that stood behind one is stripped too. A
// name with nothing left becomes "cloud file". If "report.pdf" is taken in the folder, the result
// is "report (1).pdf", then "report (2).pdf"; "a.tar.gz" becomes "a.tar (1).gz", as only the last
// extension counts.
QString CloudFilePane::SafeTargetPath(const QString& folder, const QString& name) {
    QString base = cloud::GetFileNameFromPath(name);
    base.remove(QRegularExpression(QStringLiteral("[\\x00-\\x1F\\x7F]")));
    while (base.startsWith(u'.'))
        base.remove(0, 1);
    base = base.trimmed();
    if (base.isEmpty())
        base = QStringLiteral("cloud file");
    // Without a folder there is nothing to test for existing names, so the bare name is returned.
    if (folder.isEmpty())
        return base;
    const QDir dir(folder);
    const QFileInfo info(base);
    const QString stem = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    QString candidate = dir.filePath(base);
    for (int n = 1; QFileInfo::exists(candidate); ++n)
        candidate = dir.filePath(QStringLiteral("%1 (%2)%3").arg(stem).arg(n).arg(suffix));
    return candidate;
}

void CloudFilePane::OpenCloudItem(int index) {
    const HomeFileItem* item = Item(index);
    if (!item || item->key.isEmpty())
        return;
    const QString local = CloudFileList::FindLocalPath(item->key);
    // A record whose file has disappeared falls through to a new download, which then overwrites
    // that record with the new path.
    if (!local.isEmpty() && QFileInfo::exists(local)) {
        emit OpenDocumentRequested(local);
        return;
    }
    const QString folder = CloudDownloadFolder();
    // mkpath() also succeeds when the folder is already there, so this fails only if it cannot be
    // created.
    if (!QDir().mkpath(folder)) {
        Message(QStringLiteral("Failed to create folder:\r\n") + folder);
        return;
    }
    DownloadItemTo(index, SafeTargetPath(folder, item->name), false);
}

void CloudFilePane::DownloadItemTo(int index, const QString& path, bool showAfter) {
    const HomeFileItem* item = Item(index);
    if (!item)
        return;
    // Copied because the worker runs after this method returns, when item may no longer be valid.
    const QString key = item->key;
    StartTransfer(item->name, [path, key](CloudFileList& list, IPDF_Progress* progress) {
        return list.DownloadFile(path, key, progress);
    },
                  [this, path, showAfter](bool ok) {
                      if (!ok) {
                          Message(QStringLiteral("Download Failed"));
                          return;
                      }
                      // A download the user asked for ends by showing its folder; one made in
                      // order to open the file ends by opening it.
                      if (showAfter)
                          emit ShowFolderRequested(QFileInfo(path).absolutePath());
                      else
                          emit OpenDocumentRequested(path);
                  });
}

void CloudFilePane::UpdateCloudItemFromLocal(int index) {
    const HomeFileItem* item = Item(index);
    if (!item || item->key.isEmpty())
        return;
    const QString local = CloudFileList::FindLocalPath(item->key);
    if (local.isEmpty())
        return;
    const QString key = item->key;
    const QString title = TitleOf(local);
    // The worker's list starts out empty, so UpdateFile() has no entry to rename or refresh there.
    // The pane's rows get the new digest, time and size from the reload that follows success.
    StartTransfer(title, [local, title, key](CloudFileList& list, IPDF_Progress* progress) {
        return list.UpdateFile(local, title, key, progress);
    },
                  [this](bool ok) {
                      if (!ok)
                          Message(QStringLiteral("Upload Failed"));
                      else
                          StartCloudLoad();
                  });
}

void CloudFilePane::UpdateLocalFromCloudItem(int index) {
    const HomeFileItem* item = Item(index);
    if (!item || item->key.isEmpty())
        return;
    const QString local = CloudFileList::FindLocalPath(item->key);
    if (local.isEmpty())
        return;
    // Writes to the recorded path itself, not to a numbered name, so the key keeps its one record
    // and just gets a fresh digest.
    DownloadItemTo(index, local, true);
}

void CloudFilePane::UploadFile(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    StartTransfer(name, [path, name](CloudFileList& list, IPDF_Progress* progress) {
        // The new key is not needed here, because the reload after success brings the new file in
        // as a row.
        QString key;
        return list.UploadFile(path, name, key, progress);
    },
                  [this](bool ok) {
                      if (!ok)
                          Message(QStringLiteral("Upload Failed"));
                      else
                          StartCloudLoad();
                  });
}

// The row is removed without a reload, and by key rather than by index, since a load that finished
// in the meantime may have moved the rows.
void CloudFilePane::DeleteCloudItem(int index) {
    const HomeFileItem* item = Item(index);
    if (!item)
        return;
    const QString key = item->key;
    StartTransfer(item->name, [key](CloudFileList& list, IPDF_Progress*) { return list.DeleteFile(key); },
                  [this, key](bool ok) {
                      if (!ok) {
                          Message(QStringLiteral("Fail to remove this file from NorvaCloud!\r\nPlease try again."));
                          return;
                      }
                      items_.erase(std::remove_if(items_.begin(), items_.end(),
                                                  [&](const HomeFileItem& i) { return i.key == key; }),
                                   items_.end());
                      pressed_ = -1;
                      if (items_.empty())
                          ShowCloudEmptyState();
                      update();
                  });
}

// Runs one transfer at a time: a call during another one is ignored, with neither done nor
// JobFinished. Work runs on the worker with a list of its own; done and the signal follow when it
// ends.
void CloudFilePane::StartTransfer(const QString& title, std::function<bool(CloudFileList&, IPDF_Progress*)> work,
                                  std::function<void(bool)> done) {
    if (job_.IsRunning())
        return;
    ShowProgress(title);
    // The worker shares ownership of the progress object, so it stays valid for the whole
    // transfer. ShowProgress() has to come first, as it creates that object.
    auto progress = progress_;
    ICloudFileService* service = service_;
    job_.Run<bool>(
        this,
        [service, progress, work] {
            CloudFileList list(service);
            return work(list, progress.get());
        },
        [this, done](bool ok) {
            // The progress window closes before done runs, so a failure message does not appear
            // beside it. JobFinished comes last, so its receivers see whatever done has already
            // changed, such as a removed row.
            CloseProgress();
            done(ok);
            emit JobFinished(ok);
        });
}

void CloudFilePane::ShowProgress(const QString& title) {
    CloseProgress();
    QPointer<CloudFilePane> self(this);
    // The callback holds a guarded pointer, so a percentage that arrives after the pane or the
    // window has gone is dropped.
    progress_ = std::make_shared<TransferProgress>(this, [self](int percent) {
        if (self && self->progressWnd_)
            self->progressWnd_->SetPos(percent);
    });
    progressWnd_ = new CVktEdt_ProgressWnd(this, title);
    // The connection holds this transfer's own progress object, so the window's cancel can never
    // reach a later transfer that has replaced progress_.
    auto progress = progress_;
    connect(progressWnd_, &CVktEdt_ProgressWnd::Cancelled, this, [progress] { progress->Cancel(); });
}

void CloudFilePane::CloseProgress() {
    if (progressWnd_) {
        // Hidden at once because deleteLater() waits for the event loop. It also allows closing
        // from within one of the window's own signals, where a direct delete would not do.
        progressWnd_->hide();
        progressWnd_->deleteLater();
    }
    progressWnd_.clear();
}

void CloudFilePane::Message(const QString& text) {
    emit MessageShown(text);
    auto* prompt = new CVktEdt_PromptDlg(QString(), text, this);
    prompt->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns immediately, so the dialog must live on the heap and frees itself when it is
    // closed.
    prompt->open();
}
