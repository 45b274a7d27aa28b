// CloudFilePane: the home page's "Document Cloud" pane. It lists the user's cloud files,
// loaded on a worker whenever it is shown or refreshed, and offers their commands: open
// (downloading into Documents/Pelcaro Cloud first when there is no local copy), download,
// update in both directions, upload, show the folder and delete.
//
// One job runs at a time; results reach the pane only while it exists.
#pragma once

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

#include "cloud/CloudFileList.h"
#include "cloud/CloudTransferJob.h"

class CVktEdt_LoadingSpinner;
class CVktEdt_ProgressWnd;
class ICloudFileService;

class CloudFilePane : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMenuId = 612;
    enum Command : int {
        kOpen = 32989,
        kUpload = 32993,
        kOpenFileDirectory = 32994,
        kDownload = 33036,
        kDelete = 33037,
        kUpdateToCloud = 33038,
        kUpdateFromCloud = 33039,
        kRefresh = 34458,
    };
    static constexpr int kRowHeight = 48;
    static constexpr int kSpinnerSize = 60;

    CloudFilePane(ICloudFileService* service, QWidget* parent = nullptr);
    ~CloudFilePane() override;

    // Starts a load without clearing the shown rows.
    void StartCloudLoad();
    void RefreshCloudList();
    bool IsLoading() const { return loading_; }
    bool IsBusy() const { return job_.IsRunning(); }

    // The shown files, in the service's order.
    const std::vector<HomeFileItem>& Items() const { return items_; }
    QString EmptyTitle() const { return emptyTitle_; }
    QString EmptyHint() const { return emptyHint_; }
    bool EmptyStateShown() const { return showEmpty_ && items_.empty(); }
    int PressedIndex() const { return pressed_; }
    void SetPressedIndex(int index) { pressed_ = index; }

    // The commands of the item menu, on the pressed item.
    void OnCommand(int command);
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

    QRect RowRect(int index) const;
    QRect MoreButtonRect(int index) const;

signals:
    // A downloaded or local copy to open as a document.
    void OpenDocumentRequested(const QString& path);
    // A folder to show to the user.
    void ShowFolderRequested(const QString& folder);
    // A message for the user ("Download Failed", ...), shown by the pane as well.
    void MessageShown(const QString& text);
    // A job ended; ok tells whether it succeeded.
    void JobFinished(bool ok);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct LoadResult;
    struct TransferResult;
    void OnCloudListLoaded(std::shared_ptr<CloudFileList> list);
    void ShowCloudEmptyState();
    void ShowItemMenu(const QPoint& globalPos);
    void StartTransfer(const QString& title, std::function<bool(CloudFileList&, IPDF_Progress*)> work,
                       std::function<void(bool)> done);
    void ShowProgress(const QString& title);
    void CloseProgress();
    void Message(const QString& text);
    int IndexAt(const QPoint& point) const;
    const HomeFileItem* Item(int index) const;

    ICloudFileService* service_;
    std::vector<HomeFileItem> items_;
    QString emptyTitle_;
    QString emptyHint_;
    bool showEmpty_ = false;
    bool loading_ = false;
    int pressed_ = -1;
    CVktEdt_LoadingSpinner* spinner_ = nullptr;
    QPointer<CVktEdt_ProgressWnd> progressWnd_;
    std::shared_ptr<TransferProgress> progress_;
    // Joined before the widget itself goes.
    CloudTransferJob job_;
    CloudTransferJob loader_;
};
