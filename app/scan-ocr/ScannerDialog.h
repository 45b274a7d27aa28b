// The scanner dialog: finds the scanners, takes the user's choices, scans pages on a worker
// (more than once when asked), builds one document from them on another worker and hands it
// over as a new document or as pages added to the open one. The page files live in a private
// run folder that ends with the dialog.
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "base/engine/EngineHandle.h"
#include "platform/scanner/ScannerTypes.h"
#include "scan-ocr/ScanDocumentBuilder.h"
#include "scan-ocr/ScanEventChannel.h"
#include "ui/kit/CVktEdt_SkinnedDialog.h"

class CVktEdt_CheckBox;
class CVktEdt_ComboBox;
class CVktEdt_Edit;
class CVktEdt_ProgressCtrl;
class CVktEdt_PushButton;
class CVktEdt_ToastTip;
class QLabel;
class QStackedWidget;

class ScannerDialog : public CVktEdt_SkinnedDialog {
    Q_OBJECT
public:
    enum class Screen { Probing, Settings, Scanning, Review, Creating, Done, Failed };
    enum class Destination { NewDocument, AppendToCurrent };
    // What became of a built document: whether it was taken, and for a new document how to
    // save it (true once saved; false when the user cancelled or it failed).
    struct Delivery {
        bool taken = false;
        std::function<bool()> save;
    };
    using Deliver = std::function<Delivery(EngineDocumentHandle document, Destination destination)>;

    static constexpr int kToastMs = 2200;
    // The inset of every screen's content from the dialog's edges.
    static constexpr int kScreenMargin = 24;

    ScannerDialog(bool canAppend, Deliver deliver, QWidget* parent = nullptr);
    ~ScannerDialog() override;

    Screen CurrentScreen() const { return screen_; }
    const std::vector<ScannedPage>& Pages() const { return pages_; }
    const QString& FailureText() const { return failure_; }
    // The choices as the settings screen shows them.
    ScanSettings ChosenSettings() const;
    CVktEdt_ComboBox* ColorSelector() const { return color_; }
    CVktEdt_ComboBox* SourceSelector() const { return source_; }
    CVktEdt_ComboBox* ResolutionSelector() const { return resolution_; }
    CVktEdt_ComboBox* PaperSelector() const { return paper_; }
    CVktEdt_ComboBox* QualitySelector() const { return quality_; }
    CVktEdt_CheckBox* DuplexCheck() const { return duplex_; }
    CVktEdt_Edit* CustomWidthEdit() const { return customWidth_; }
    CVktEdt_Edit* CustomHeightEdit() const { return customHeight_; }
    CVktEdt_PushButton* ScanButton() const { return scan_; }
    CVktEdt_PushButton* CancelScanButton() const { return cancelScan_; }
    CVktEdt_PushButton* ScanMoreButton() const { return scanMore_; }
    CVktEdt_PushButton* NewDocumentButton() const { return newDocument_; }
    CVktEdt_PushButton* AppendButton() const { return append_; }
    CVktEdt_PushButton* CancelBuildButton() const { return cancelBuild_; }
    CVktEdt_ProgressCtrl* BuildProgress() const { return buildProgress_; }
    CVktEdt_PushButton* SaveButton() const { return save_; }
    CVktEdt_PushButton* SaveLaterButton() const { return saveLater_; }
    CVktEdt_PushButton* DoneButton() const { return done_; }
    CVktEdt_PushButton* RetryButton() const { return retry_; }
    // The toast of the moment; null before the first.
    const CVktEdt_ToastTip* Toast() const { return toast_; }
    // The texts of the done screen's three figures: pages, size and time.
    QStringList ResultFigures() const;

    // Esc and the close box: while scanning, stops the scan and keeps its pages; while
    // building, stops the build; elsewhere closes the dialog.
    void reject() override;

private:
    // ScannerDialogScreens.cpp
    void BuildSettings(QWidget* page);
    void BuildScanning(QWidget* page);
    void BuildReview(QWidget* page, bool canAppend);
    void BuildCreating(QWidget* page);
    void BuildDone(QWidget* page);
    void BuildFailed(QWidget* page);
    void FillSettings();
    void UpdateSettingsControls();
    void ShowReview();
    void ShowCreatingProgress(int percent, ScanBuildPhase phase);
    void ShowDone();

    void ShowScreen(Screen screen);
    void StartProbe();
    void OnProbed(const ScannerDeviceInfo& info);
    void StartScan();
    void CancelScan();
    void OnPage(const ScannedPage& page);
    // "1 page scanned" or "N pages scanned" on the scanning screen.
    void ShowScannedCount();
    void OnScanFinished(bool ok, int code, const QString& errorText);
    void Finish(Destination destination);
    void StartBuild();
    void OnBuildFinished(ScanBuildStatus status, std::shared_ptr<EngineDocumentHandle> document);
    void SaveNewDocument();
    void Fail(const QString& text);
    void ShowToast(const QString& text);
    // Stops the jobs: the probe is left to end on its own, the scan and the build are joined.
    void StopJobs();
    int64_t PagesBytes() const;

    Deliver deliver_;
    ScanSettings settings_;
    Screen screen_ = Screen::Probing;
    QTemporaryDir runFolder_;
    ScannerDeviceInfo device_;
    std::vector<ScannedPage> pages_;
    QString failure_;
    std::shared_ptr<ScanEventChannel> channel_;
    std::thread scanWorker_;
    std::atomic<bool> scanCancelled_{false};
    int receivingPage_ = 0;
    std::thread buildWorker_;
    std::atomic<bool> buildCancelled_{false};
    bool buildFailed_ = false;
    Destination destination_ = Destination::NewDocument;
    Delivery delivery_;
    QElapsedTimer sinceFirstScan_;
    int64_t resultElapsedMs_ = 0;
    int resultPageCount_ = 0;
    int64_t resultBytes_ = 0;

    QStackedWidget* screens_ = nullptr;
    CVktEdt_ComboBox* deviceSelector_ = nullptr;
    CVktEdt_ComboBox* color_ = nullptr;
    CVktEdt_ComboBox* resolution_ = nullptr;
    CVktEdt_ComboBox* source_ = nullptr;
    CVktEdt_CheckBox* duplex_ = nullptr;
    CVktEdt_ComboBox* paper_ = nullptr;
    QWidget* customRow_ = nullptr;
    CVktEdt_Edit* customWidth_ = nullptr;
    CVktEdt_Edit* customHeight_ = nullptr;
    CVktEdt_ComboBox* quality_ = nullptr;
    CVktEdt_PushButton* scan_ = nullptr;
    QLabel* scanningText_ = nullptr;
    QLabel* scanningCount_ = nullptr;
    CVktEdt_PushButton* cancelScan_ = nullptr;
    QLabel* reviewText_ = nullptr;
    QLabel* reviewSize_ = nullptr;
    CVktEdt_PushButton* scanMore_ = nullptr;
    CVktEdt_PushButton* newDocument_ = nullptr;
    CVktEdt_PushButton* append_ = nullptr;
    CVktEdt_ProgressCtrl* buildProgress_ = nullptr;
    QLabel* buildPhase_ = nullptr;
    CVktEdt_PushButton* cancelBuild_ = nullptr;
    QLabel* doneTitle_ = nullptr;
    QLabel* doneText_ = nullptr;
    QLabel* doneFigures_[3] = {};
    QLabel* doneHint_ = nullptr;
    CVktEdt_PushButton* save_ = nullptr;
    CVktEdt_PushButton* saveLater_ = nullptr;
    CVktEdt_PushButton* done_ = nullptr;
    QLabel* failedText_ = nullptr;
    CVktEdt_PushButton* retry_ = nullptr;
    CVktEdt_ToastTip* toast_ = nullptr;
    QList<int> resolutions_;
};
