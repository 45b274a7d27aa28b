/*
 * Lists the user's cloud files and carries out the commands on them: open, download, upload,
 * update either way, delete. A load runs in the background and fills items_, from which Reload
 * builds the rows, so a row's index is also its index in items_. Transfers go through
 * StartTransfer with a work function and a finish function; both capture keys and paths by value,
 * because the list may be reloaded while they run. A finished upload loads the list again, while a
 * deletion only takes out its own row.
 */
#include "home/CloudFilePane.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

#include "cloud/CloudErrors.h"
#include "cloud/ICloudFileService.h"
#include "cloud/TextUtils.h"
#include "home/StarredFileList.h"
#include "base/resources/StringTable.h"
#include "dialogs/PromptDialog.h"
#include "base/lang/LanguageLayer.h"
#include "ui/kit/LoadingSpinner.h"
#include "ui/kit/PushButton.h"

namespace {

// The local file's name without folder and extension.
QString TitleOf(const QString& path) { return QFileInfo(path).completeBaseName(); }

// The name under which this computer's version of a file is kept beside another version:
// "report (my version).pdf" for "report.pdf".
QString MyVersionName(const QString& fileName) {
    // Splits at the last dot, so "a.tar.gz" becomes "a.tar", the added words and ".gz". A name
    // without an extension gets no trailing dot.
    const QFileInfo file(fileName);
    const QString suffix = file.suffix().isEmpty() ? QString() : u'.' + file.suffix();
    return file.completeBaseName() + LoadLangString(strings::kLocalVersionSuffix) + suffix;
}

}  // namespace

CloudFilePane::CloudFilePane(HomeFileActions actions, QWidget* parent)
    : HomeFileListWindow(std::move(actions), parent) {
    SetEmptyTexts(LoadLangString(strings::kCloudEmptyTitle), LoadLangString(strings::kCloudEmptyHint));
    SetEmptyStateFlag(false);
}

CloudFilePane::~CloudFilePane() = default;

// Returns null for any index out of range, including the -1 of PressedIndex, so callers can pass
// that on unchecked. The pointer leads into items_ and is good only until that list changes.
const HomeFileItem* CloudFilePane::Item(int index) const {
    return index >= 0 && index < static_cast<int>(items_.size()) ? &items_[static_cast<size_t>(index)] : nullptr;
}

int CloudFilePane::PressedIndex() const { return group_ && pressed_ ? group_->IndexOf(pressed_) : -1; }

// Stores the row itself and not its number; PressedIndex looks the number up again each time.
void CloudFilePane::SetPressedIndex(int index) { pressed_ = group_ ? group_->At(index) : nullptr; }

void CloudFilePane::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    StartCloudLoad();
}

void CloudFilePane::StartCloudLoad() {
    // One load at a time: showing the pane again or asking for a refresh during a load does not
    // start a second one.
    if (loader_.IsRunning())
        return;
    if (!spinner_) {
        spinner_ = new LoadingSpinner(this);
        spinner_->resize(kSpinnerSize, kSpinnerSize);
    }
    spinner_->move(rect().center() - QPoint(kSpinnerSize / 2, kSpinnerSize / 2));
    spinner_->show();
    ShowSignInButton(false);
    // Off while loading, so that an empty list is not presented as a result before there is one.
    SetEmptyStateFlag(false);
    loading_ = true;
    ICloudFileService* service = CloudService();
    // The first function works on a list of its own and touches no member of the pane. Only the
    // second, which receives the finished list, changes the pane.
    loader_.Run<std::shared_ptr<CloudFileList>>(
        this,
        [service] {
            auto list = std::make_shared<CloudFileList>(service);
            list->Reload();
            list->MatchLocalCopies();
            return list;
        },
        [this](std::shared_ptr<CloudFileList> list) { OnCloudListLoaded(std::move(list)); });
}

// Takes the old rows away at once. If a load is already running, no new one starts and the result
// of that one fills the pane.
void CloudFilePane::RefreshCloudList() {
    items_.clear();
    DeleteGroup();
    update();
    StartCloudLoad();
}

void CloudFilePane::OnCloudListLoaded(std::shared_ptr<CloudFileList> list) {
    delete spinner_;
    // Null tells resizeEvent that there is nothing to move and makes the next load create a new
    // spinner.
    spinner_ = nullptr;
    loading_ = false;
    SetEmptyStateFlag(true);
    items_.clear();
    // Entries without a name are left out, so positions in items_ may differ from those in the
    // loaded list.
    for (int i = 0; i < list->Count(); ++i)
        if (!list->GetName(i).isEmpty())
            items_.push_back(*list->At(i));
    Reload(true);
    // The error is looked at before emptiness, so a failed load is not shown as a cloud without
    // files. Rows that did arrive stay in place beside the error.
    if (list->ErrorKind() != cloud::kCloudOk)
        ShowCloudErrorState(list->ErrorKind(), list->ErrorText());
    else if (items_.empty())
        ShowCloudEmptyState();
    update();
    emit JobFinished(list->ErrorKind() == cloud::kCloudOk);
}

void CloudFilePane::ShowCloudEmptyState() {
    ShowSignInButton(false);
    SetEmptyTexts(LoadLangString(strings::kCloudNoFilesYet), LoadLangString(strings::kCloudNoFilesHint));
}

void CloudFilePane::ShowCloudErrorState(int kind, const QString& serviceMessage) {
    ICloudFileService* service = CloudService();
    // Without a token the user is asked to sign in, whatever kind of error was reported.
    if (service && !service->HasToken()) {
        SetEmptyTexts(LoadLangString(strings::kCloudSignInFirst), LoadLangString(strings::kCloudNoFilesHint));
        ShowSignInButton(true);
        return;
    }
    // A server error without a message gets a text of its own; every other case is worded by
    // DefaultCloudErrorMessage.
    const QString reason = kind == cloud::kCloudServerError && serviceMessage.isEmpty()
                               ? LoadLangString(strings::kCloudListUnreadable)
                               : cloud::DefaultCloudErrorMessage(kind, serviceMessage);
    SetEmptyTexts(LoadLangString(strings::kCloudListFailed), reason);
    // Reached with a token present, so here the button is offered only when the service answered
    // that the user is not authorised.
    ShowSignInButton(kind == cloud::kCloudUnauthorized);
}

void CloudFilePane::ShowSignInButton(bool shown) {
    // With no sign-in action a button would do nothing, so it stays hidden, and is not created if
    // it does not exist yet.
    if (!shown || !Actions().signIn) {
        if (signInButton_)
            signInButton_->hide();
        return;
    }
    if (!signInButton_) {
        signInButton_ = new PushButton(LoadLangString(strings::kSignInTitle), this);
        signInButton_->SetLook(PushButton::Look::kPrimary);
        connect(signInButton_, &QAbstractButton::clicked, this, [this] {
            if (Actions().signIn)
                Actions().signIn();
        });
    }
    PlaceSignInButton();
    signInButton_->show();
}

// Does nothing until the button exists, so resizeEvent can call it unconditionally.
void CloudFilePane::PlaceSignInButton() {
    constexpr int kButtonWidth = 120;
    constexpr int kButtonHeight = 32;
    constexpr int kGap = 16;
    if (!signInButton_)
        return;
    // Under the explanation where the list has room, else beside it.
    const QRect text = EmptyExplanationRect();
    QRect place((width() - kButtonWidth) / 2, text.bottom() + kGap, kButtonWidth, kButtonHeight);
    // Example: with a pane 800 wide and text ending at y 200, the button takes y 216 to 247 and x
    // 340. If the pane is only 240 high, it moves to the right of the text, but no further than x
    // 664, which leaves the gap at the edge.
    if (place.bottom() >= height())
        place.moveTo(std::min(text.right() + kGap, width() - kButtonWidth - kGap),
                     text.center().y() - kButtonHeight / 2);
    signInButton_->setGeometry(place);
}

// Rebuilds all rows from items_ without asking the service; the argument is not used.
void CloudFilePane::Reload(bool) {
    DeleteGroup();
    if (items_.empty()) {
        // The scroll bar is updated here because the early return skips LayoutGroup.
        UpdateScrollBar();
        return;
    }
    NewGroup();
    // Cloud files are rows in both views.
    group_->SetViewMode(FileListGroup::kListMode);
    for (const HomeFileItem& entry : items_) {
        auto item = std::make_unique<FileListRowItem>();
        item->SetName(entry.name);
        item->SetKey(entry.key);
        item->SetSizeText(entry.sizeText);
        item->SetDateText(CloudDateText(entry.updateTime));
        // The star is looked up by key in the starred list; it is not part of the cloud entry.
        item->SetStarred(StarredFileList::ContainsKey(entry.key));
        item->SetCloud(true);
        group_->Add(std::move(item));
    }
    group_->SetSpacing(1);
    LayoutGroup();
}

void CloudFilePane::resizeEvent(QResizeEvent* event) {
    HomeFileListWindow::resizeEvent(event);
    if (spinner_)
        spinner_->move(rect().center() - QPoint(kSpinnerSize / 2, kSpinnerSize / 2));
    PlaceSignInButton();
}

// Empties only what the pane shows. No file is deleted in the cloud, and the next load brings the
// rows back.
bool CloudFilePane::Clear() {
    if (!AskConfirm(Actions(), this, LoadLangString(strings::kClearCloudQuestion)))
        return false;
    items_.clear();
    DeleteGroup();
    UpdateScrollBar();
    update();
    return true;
}

std::set<int> CloudFilePane::HiddenMenuCommands() const {
    const FileListRowItem* item = PressedItem();
    // Hides the command that would change nothing: kStar on a starred row, kUnstar on any other
    // and when no row is pressed.
    return {item && item->IsStarred() ? kStar : kUnstar};
}

void CloudFilePane::OnCommand(int command) {
    // Is -1 when no row is pressed; the commands that need a file then find no item and do
    // nothing.
    const int index = PressedIndex();
    switch (command) {
    case kRefresh: RefreshCloudList(); break;
    case kOpen: OpenCloudItem(index); break;
    case kStar:
    case kStarPressed:
    // The base class handles stars; kStarPressed is passed to it as kStar.
    case kUnstar: HomeFileListWindow::OnCommand(command == kStarPressed ? kStar : command); break;
    case kUploadToCloud:
        if (const QString path = ChooseUpload(Actions(), this); !path.isEmpty())
            UploadFile(path);
        break;
    case kOpenFileDirectory: ShowCloudItemInFolder(); break;
    case kDownload:
        // The empty folder makes SafeTargetPath return just the cleaned name, without looking for
        // existing files, since the user chooses the final path in the dialog.
        if (const HomeFileItem* item = Item(index)) {
            const QString path =
                ChooseSavePath(Actions(), this, QDir(CloudDownloadFolder()).filePath(SafeTargetPath({}, item->name)));
            if (!path.isEmpty())
                DownloadItemTo(index, path, true);
        }
        break;
    case kDelete: DeleteCloudItem(index); break;
    case kUpdateToCloud: UpdateCloudItemFromLocal(index); break;
    case kUpdateFromCloud: UpdateLocalFromCloudItem(index); break;
    case kMoveToTop:
        if (const HomeFileItem* item = Item(index)) {
            // The starred list has an order of its own, so the entry is searched by key. The loop
            // stops after the move, which changes that order.
            for (int i = 0; i < StarredFileList::GetCount(); ++i) {
                if (StarredFileList::GetEntry(i).key == item->key) {
                    StarredFileList::MoveToTop(i);
                    break;
                }
            }
        }
        break;
    default: break;
    }
}

QString CloudFilePane::CloudDownloadFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Pelcaro Cloud");
}

// Makes a file name out of a name that comes from the cloud and, when a folder is given, finds one
// not yet taken there. If "report.pdf" exists, "report (1).pdf" is tried, then "report (2).pdf"
// and so on.
QString CloudFilePane::SafeTargetPath(const QString& folder, const QString& name) {
    QString base = cloud::GetFileNameFromPath(name);
    // Control characters go before the leading dots, so that one in front of a dot does not keep
    // the dot in place. A name such as ".." ends up empty and gets the fallback below.
    base.remove(QRegularExpression(QStringLiteral("[\\x00-\\x1F\\x7F]")));
    while (base.startsWith(u'.'))
        base.remove(0, 1);
    base = base.trimmed();
    if (base.isEmpty())
        base = QStringLiteral("cloud file");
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

void CloudFilePane::OpenItem(FileListRowItem& item) {
    if (group_)
        OpenCloudItem(group_->IndexOf(&item));
}

// Tells both the signal's listeners and the action set by the owner, if there is one; ShowInFolder
// does the same.
void CloudFilePane::OpenPath(const QString& path) {
    emit OpenDocumentRequested(path);
    if (Actions().openDocument)
        Actions().openDocument(path);
}

void CloudFilePane::ShowInFolder(const QString& path) {
    emit ShowFolderRequested(path);
    if (Actions().showInFolder)
        Actions().showInFolder(path);
}

void CloudFilePane::ShowCloudItemInFolder() {
    const HomeFileItem* item = Item(PressedIndex());
    if (!item || !CloudFileList::HasLocalCopy(item->key))
        return;
    ShowInFolder(CloudFileList::FindLocalPath(item->key));
    BringHomePageBack();
}

void CloudFilePane::OpenCloudItem(int index) {
    const HomeFileItem* item = Item(index);
    if (!item || item->key.isEmpty())
        return;
    const QString local = CloudFileList::FindLocalPath(item->key);
    // A recorded copy counts only while its file still exists; if it was moved or deleted, the
    // file is downloaded anew.
    if (!local.isEmpty() && QFileInfo::exists(local)) {
        OpenPath(local);
        return;
    }
    const QString folder = CloudDownloadFolder();
    if (!QDir().mkpath(folder)) {
        Message(QStringLiteral("Failed to create folder:\r\n") + folder);
        return;
    }
    // The last argument makes the finished download open instead of being shown in its folder.
    DownloadItemTo(index, SafeTargetPath(folder, item->name), false);
}

void CloudFilePane::DownloadItemTo(int index, const QString& path, bool showAfter) {
    const HomeFileItem* item = Item(index);
    if (!item)
        return;
    // Copied, because item points into items_ and the transfer's functions may run after that list
    // has been replaced.
    const QString key = item->key;
    StartTransfer(
        item->name,
        [path, key](CloudFileList& list, IPDF_Progress* progress) { return list.DownloadFile(path, key, progress); },
        [this, path, showAfter](bool ok, const QString&) {
            if (!ok) {
                Message(QStringLiteral("Download Failed"));
                return;
            }
            if (showAfter)
                ShowInFolder(path);
            else
                OpenPath(path);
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
    const QString name = item->name;
    const QString title = TitleOf(local);
    // Another device may have sent a newer version since this computer last synchronised the
    // file: the list is read again first, and such a version is replaced only when the user
    // says so.
    auto cloudChanged = std::make_shared<bool>(false);
    StartTransfer(
        title,
        [local, title, key, cloudChanged](CloudFileList& list, IPDF_Progress* progress) {
            *cloudChanged = list.CloudChangedSinceSync(key);
            // If the list could not be read, it is unknown whether the cloud version is newer, so
            // nothing is sent.
            if (list.ErrorKind() != cloud::kCloudOk)
                return false;
            // True has two meanings here: the cloud version changed and nothing was uploaded, or
            // the upload succeeded. The finish function tells them apart by cloudChanged.
            return *cloudChanged || list.UpdateFile(local, title, key, progress);
        },
        [this, local, name, key, cloudChanged](bool ok, const QString& error) {
            if (ok && *cloudChanged)
                ResolveNewerCloudVersion(local, name, key);
            else
                UploadFinished(ok, error);
        });
}

// Offers to replace the cloud version or to keep both. Any other answer starts no transfer and
// leaves both versions as they are.
void CloudFilePane::ResolveNewerCloudVersion(const QString& local, const QString& name, const QString& key) {
    const QString kept = MyVersionName(name);
    const ChoiceAnswer answer =
        AskChoice(Actions(), this, LoadLangString(strings::kCloudCopyChangedQuestion).arg(name, kept),
                  LoadLangString(strings::kReplaceCloudCopy), LoadLangString(strings::kKeepBothCopies));
    const auto finished = [this](bool ok, const QString& error) { UploadFinished(ok, error); };
    if (answer == kChoseFirst) {
        const QString title = TitleOf(local);
        StartTransfer(
            title,
            [local, title, key](CloudFileList& list, IPDF_Progress* progress) {
                return list.UpdateFile(local, title, key, progress);
            },
            finished);
    } else if (answer == kChoseSecond) {
        // The local file now stands for the new cloud file; the other version is downloaded
        // anew when it is opened here.
        StartTransfer(
            kept,
            [local, kept, key](CloudFileList& list, IPDF_Progress* progress) {
                QString newKey;
                // The tie between the local file and the old key is cut only after the upload has
                // succeeded; a failure leaves it as it was.
                if (!list.UploadFile(local, kept, newKey, progress))
                    return false;
                CloudFileList::RemoveLocalCopy(key);
                return true;
            },
            finished);
    }
}

void CloudFilePane::UpdateLocalFromCloudItem(int index) {
    const HomeFileItem* item = Item(index);
    if (!item || item->key.isEmpty())
        return;
    const QString local = CloudFileList::FindLocalPath(item->key);
    if (local.isEmpty())
        return;
    // Changes made here since the last download or upload are not lost without a word: the
    // user agrees first, and this version is kept beside the file.
    if (CloudFileList::LocalCopyChanged(item->key, item->md5)) {
        const QFileInfo file(local);
        // SafeTargetPath numbers the name if an earlier kept version is already there, so that one
        // is not overwritten.
        const QString kept = SafeTargetPath(file.absolutePath(), MyVersionName(file.fileName()));
        if (!AskConfirm(
                Actions(), this,
                LoadLangString(strings::kLocalCopyChangedQuestion).arg(file.fileName(), QFileInfo(kept).fileName())))
            return;
        // Without the kept copy the download must not start, as it writes to the path of the
        // changed file.
        if (!QFile::copy(local, kept)) {
            Message(LoadLangString(strings::kLocalCopyNotKept).arg(file.fileName()));
            return;
        }
    }
    // Writes to the existing local path, so the file stays where the user has it, and then shows
    // it in its folder.
    DownloadItemTo(index, local, true);
}

// Common end of all uploads: a failure shows the service's message or a general one, a success
// loads the list again so that the new state appears.
void CloudFilePane::UploadFinished(bool ok, const QString& error) {
    if (!ok)
        Message(error.isEmpty() ? QStringLiteral("Upload Failed") : error);
    else
        StartCloudLoad();
}

void CloudFilePane::UploadFile(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    StartTransfer(
        name,
        [path, name](CloudFileList& list, IPDF_Progress* progress) {
            // The new key is not needed here, because the reload after a successful upload fetches
            // the entry with its key.
            QString key;
            return list.UploadFile(path, name, key, progress);
        },
        [this](bool ok, const QString& error) { UploadFinished(ok, error); });
}

void CloudFilePane::DeleteCloudItem(int index) {
    const HomeFileItem* item = Item(index);
    // Checked before the question, so the user is not asked to confirm a deletion while another
    // transfer is running.
    if (!item || IsTransferRunning())
        return;
    const QString key = item->key;
    const QString name = item->name;
    // A cloud file is removed for good: the user says so first.
    if (!AskConfirm(Actions(), this, LoadLangString(strings::kDeleteCloudFileQuestion).arg(name)))
        return;
    StartTransfer(
        name, [key](CloudFileList& list, IPDF_Progress*) { return list.DeleteFile(key); },
        [this, key](bool ok, const QString&) {
            if (!ok) {
                Message(QStringLiteral("Fail to remove this file from NorvaCloud!\r\nPlease try again."));
                return;
            }
            // The row goes by its key: the list may have been reloaded meanwhile.
            items_.erase(
                std::remove_if(items_.begin(), items_.end(), [&](const HomeFileItem& i) { return i.key == key; }),
                items_.end());
            // Rebuilds the rows so that their indexes match items_ again after the removal.
            Reload(true);
            if (items_.empty())
                ShowCloudEmptyState();
            BringHomePageBack();
            update();
        });
}

// The owner's tell action, when set, replaces the dialog; the signal is sent in both cases.
void CloudFilePane::Message(const QString& text) {
    emit MessageShown(text);
    if (Actions().tell) {
        Actions().tell(text);
        return;
    }
    auto* prompt = new PromptDialog(QString(), text, this);
    prompt->CancelButton()->hide();
    prompt->setAttribute(Qt::WA_DeleteOnClose);
    // Does not block: the call returns while the prompt is still shown, and the prompt deletes
    // itself when closed.
    prompt->open();
}
