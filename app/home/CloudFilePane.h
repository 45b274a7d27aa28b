// CloudFilePane: the home page's "Document Cloud" list. It shows the user's cloud files,
// loaded on a worker whenever it is shown or refreshed, as rows of the home file lists with
// their star, and offers their commands: open (downloading into Documents/Pelcaro Cloud
// first when there is no local copy), download, update in both directions, upload, show the
// folder and delete (after the user agrees). A load that fails says what went wrong in place
// of the empty state, and offers to sign in when the user is not signed in or the session
// has expired.
//
// One load and one transfer run at a time; their results reach the pane only while it exists.
#pragma once

#include <QString>

#include <memory>
#include <vector>

#include "cloud/CloudFileList.h"
#include "cloud/CloudTransferJob.h"
#include "home/HomeFileListWindow.h"

class LoadingSpinner;
class PushButton;

class CloudFilePane : public HomeFileListWindow {
    Q_OBJECT
public:
    static constexpr int kMenuId = 612;
    enum Command : int {
        kDownload = 33036,
        kDelete = 33037,
        kUpdateToCloud = 33038,
        kUpdateFromCloud = 33039,
        kMoveToTop = 34256,
        kRefresh = 34458,
    };
    static constexpr int kSpinnerSize = 60;

    explicit CloudFilePane(HomeFileActions actions, QWidget* parent = nullptr);
    ~CloudFilePane() override;

    // Starts a load without clearing the shown rows.
    void StartCloudLoad();
    void RefreshCloudList();
    bool IsLoading() const { return loading_; }
    bool IsBusy() const { return IsTransferRunning(); }

    // The shown files, in the service's order; the rows follow the same order.
    const std::vector<HomeFileItem>& Items() const { return items_; }
    QString EmptyTitle() const { return EmptyHeading(); }
    QString EmptyHint() const { return EmptyExplanation(); }
    // Shown under the texts when signing in would let the list load; null until then.
    PushButton* SignInButton() const { return signInButton_; }
    int PressedIndex() const;
    void SetPressedIndex(int index);

    void Reload(bool full) override;
    // Empties the list shown here after the user agrees; nothing in the cloud changes, and a
    // refresh lists the files again.
    bool Clear() override;
    void OnCommand(int command) override;

    // The steps behind the commands, without their file dialogs.
    void OpenCloudItem(int index);
    void DownloadItemTo(int index, const QString& path, bool showAfter);
    void UpdateCloudItemFromLocal(int index);
    void UpdateLocalFromCloudItem(int index);
    void UploadFile(const QString& path);
    void DeleteCloudItem(int index);

    // Where "Open" puts downloads: <Documents>/Pelcaro Cloud.
    static QString CloudDownloadFolder();
    // A name from the service made safe inside folder: its base name without separators or
    // control characters, and " (n)" before the extension while that name is taken.
    static QString SafeTargetPath(const QString& folder, const QString& name);

signals:
    // A downloaded or local copy to open as a document.
    void OpenDocumentRequested(const QString& path);
    // A file to show in its folder.
    void ShowFolderRequested(const QString& path);
    // A message for the user ("Download Failed", ...), shown by the pane as well.
    void MessageShown(const QString& text);

protected:
    int MenuId() const override { return kMenuId; }
    // The row's menu offers Star or Unstar, whichever the row's star does not show.
    std::set<int> HiddenMenuCommands() const override;
    void OpenItem(FileListRowItem& item) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnCloudListLoaded(std::shared_ptr<CloudFileList> list);
    void ShowCloudEmptyState();
    // What went wrong with the load, and the sign-in when it would help.
    void ShowCloudErrorState(int kind, const QString& serviceMessage);
    void ShowSignInButton(bool shown);
    void PlaceSignInButton();
    void ShowCloudItemInFolder();
    void Message(const QString& text);
    // After an upload: its error, or the list read again.
    void UploadFinished(bool ok, const QString& error);
    // Update to Cloud found a newer version in the cloud than the one last synchronised: the
    // user replaces it with the local file, keeps both (the local one sent as a new file
    // "name (my version).pdf") or cancels.
    void ResolveNewerCloudVersion(const QString& local, const QString& name, const QString& key);
    void OpenPath(const QString& path);
    void ShowInFolder(const QString& path);
    const HomeFileItem* Item(int index) const;

    std::vector<HomeFileItem> items_;
    bool loading_ = false;
    LoadingSpinner* spinner_ = nullptr;
    PushButton* signInButton_ = nullptr;
    // Last, so that it goes first: the list request under way is aborted before the pane goes.
    CloudTransferJob loader_;
};
