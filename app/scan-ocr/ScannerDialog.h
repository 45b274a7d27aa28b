// The scanner dialog: finds the scanners, takes the user's choices, scans pages on a worker
// (more than once when asked), and hands the pages over as a new document or as pages added
// to the open one. The page files live in a private run folder that ends with the dialog.
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "base/engine/EngineHandle.h"
#include "platform/scanner/ScannerTypes.h"
#include "scan-ocr/ScanEventChannel.h"
#include "ui/kit/CVktEdt_SkinnedDialog.h"

class CVktEdt_ComboBox;
class CVktEdt_PushButton;
class QLabel;
class QStackedWidget;

class ScannerDialog : public CVktEdt_SkinnedDialog {
    Q_OBJECT
public:
    enum class Screen { Probing, Settings, Scanning, Review, Failed };
    enum class Destination { NewDocument, AppendToCurrent };
    // Takes the scanned document; true when it was taken.
    using Deliver = std::function<bool(EngineDocumentHandle document, Destination destination)>;

    ScannerDialog(bool canAppend, Deliver deliver, QWidget* parent = nullptr);
    ~ScannerDialog() override;

    Screen CurrentScreen() const { return screen_; }
    const std::vector<ScannedPage>& Pages() const { return pages_; }
    const QString& FailureText() const { return failure_; }
    CVktEdt_ComboBox* ColorSelector() const { return color_; }
    CVktEdt_ComboBox* SourceSelector() const { return source_; }
    CVktEdt_ComboBox* ResolutionSelector() const { return resolution_; }
    CVktEdt_PushButton* ScanButton() const { return scan_; }
    CVktEdt_PushButton* ScanMoreButton() const { return scanMore_; }
    CVktEdt_PushButton* NewDocumentButton() const { return newDocument_; }
    CVktEdt_PushButton* AppendButton() const { return append_; }

    void reject() override;

private:
    void BuildSettings(QWidget* page);
    void BuildScanning(QWidget* page);
    void BuildReview(QWidget* page, bool canAppend);
    void BuildFailed(QWidget* page);
    void ShowScreen(Screen screen);
    void StartProbe();
    void OnProbed(const ScannerDeviceInfo& info);
    void StartScan();
    void OnPage(const ScannedPage& page);
    void OnScanFinished(bool ok, int code, const QString& errorText);
    void Finish(Destination destination);
    void Fail(const QString& text);
    // Stops the jobs: the probe is left to end on its own, the scan is joined.
    void StopJobs();
    // The stored choices with what the selectors show now.
    ScanSettings ChosenSettings() const;

    Deliver deliver_;
    ScanSettings settings_;
    Screen screen_ = Screen::Probing;
    QTemporaryDir runFolder_;
    ScannerDeviceInfo device_;
    std::vector<ScannedPage> pages_;
    QString failure_;
    std::shared_ptr<ScanEventChannel> channel_;
    std::thread scanWorker_;

    QStackedWidget* screens_ = nullptr;
    CVktEdt_ComboBox* deviceSelector_ = nullptr;
    CVktEdt_ComboBox* color_ = nullptr;
    CVktEdt_ComboBox* resolution_ = nullptr;
    CVktEdt_ComboBox* source_ = nullptr;
    CVktEdt_PushButton* scan_ = nullptr;
    QLabel* scanningText_ = nullptr;
    QLabel* reviewText_ = nullptr;
    QLabel* failedText_ = nullptr;
    CVktEdt_PushButton* scanMore_ = nullptr;
    CVktEdt_PushButton* newDocument_ = nullptr;
    CVktEdt_PushButton* append_ = nullptr;
    QList<int> resolutions_;
};
