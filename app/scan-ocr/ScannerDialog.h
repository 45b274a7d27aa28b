// The scanner dialog: finds the scanners, takes the user's choices, scans pages on a worker
// (in batches, as long as the user asks for more), builds one document from them on another
// worker and hands it over as a new document or as pages added to the open one. The page
// files live in a private run folder that ends with the dialog.
//
// The dialog paints its whole window itself; what can be clicked is a list of areas the
// paint rebuilds. Only the two number edits of the custom paper size are widgets.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "base/engine/EngineHandle.h"
#include "platform/scanner/ScannerTypes.h"
#include "base/jobs/BackgroundJob.h"
#include "base/jobs/HeldJob.h"
#include "scan-ocr/ScanHitList.h"
#include "scan-ocr/ScannerLayout.h"
#include "scan-ocr/ScannerState.h"

class SkinnedEdit;
class QTimer;
enum class ScanBuildPhase;
enum class ScanBuildStatus;

// How long a probe may take before the dialog says so: looking for the scanners (then the
// slow-probe hint shows), and reading the chosen scanner's settings once it is listed (then
// the defaults are used and the device is said not to respond).
struct ScanProbeTimes {
    int slowProbeMs = 5000;
    int settingsWaitMs = 4000;
};

// The open document the scanned pages may be added to.
struct ScanAppendTarget {
    bool available = false;
    QString title;
    int pageCount = 0;
};

class ScannerDialog : public QDialog {
    Q_OBJECT
public:
    // What became of a built document: whether it was taken, and for a new document how to
    // save it (true once saved; false when the user cancelled or it failed).
    struct Delivery {
        bool taken = false;
        std::function<bool()> save;
    };
    using Deliver = std::function<Delivery(EngineDocumentHandle document, ScanOutput output)>;

    static constexpr int kToastMs = 2200;
    // The names of the workers' threads, as the system lists them.
    static constexpr char kProbeThreadName[] = "scan-probe";
    static constexpr char kScanThreadName[] = "scan-pages";
    static constexpr char kBuildThreadName[] = "scan-build";

    ScannerDialog(const ScanAppendTarget& target, Deliver deliver, QWidget* parent = nullptr,
                  ScanProbeTimes probeTimes = {});
    ~ScannerDialog() override;

    const ScannerState& State() const { return state_; }
    ScanScreen CurrentScreen() const { return state_.screen; }
    const std::vector<ScannedPage>& Pages() const { return state_.pages; }
    // The clickable areas of the last paint.
    const ScanHitList& HitList() const { return hits_; }
    // The area of the last paint of the kind (and data, unless negative); empty for none.
    QRect HitRect(ScanHit kind, int data = -1) const;
    SkinnedEdit* CustomWidthEdit() const { return widthEdit_; }
    SkinnedEdit* CustomHeightEdit() const { return heightEdit_; }

    // Esc: while scanning, stops the scan and keeps its pages; while building, stops the
    // build; on the scan-more screen nothing; elsewhere closes the dialog.
    void reject() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // ScannerDialogInput.cpp: what a click on each area does.
    void RunClick(const ScanHitItem& item);
    void OpenDropdown(ScanDropdown field, const QRect& anchor);
    void ChooseDropdownItem(int row);
    void CloseDropdown();

    // ScannerDialogRun.cpp: probing, scanning and building.
    void StartProbe();
    void OnScannersListed(const ScannerDeviceInfo& listed);
    void OnSettingsOverdue();
    void OnProbed(const ScannerDeviceInfo& info);
    void ReconcileSettings();
    // A fresh scan starts without pages; a continued one numbers its pages after those held.
    void StartScan(bool fresh);
    void CancelScan();
    void OnPage(const ScannedPage& page);
    void OnScanFinished(bool ok, int code, int pagesBefore);
    void StartBuild();
    void CancelBuild();
    void OnBuildProgress(int percent, ScanBuildPhase phase);
    void OnBuildFinished(ScanBuildStatus status, std::shared_ptr<EngineDocumentHandle> document);
    void SaveNewDocument();
    // Stops the jobs: the probe is left to end on its own, the scan and the build are joined.
    void StopJobs();
    void CloseDialog();
    // Cancel on the settings screen: back to the pages held, else the dialog closes.
    void LeaveSettings();

    void SwitchScreen(ScanScreen screen);
    void ShowToast(const QString& text);
    // Sizes the window for its screen, lays it out again, places the edits and repaints.
    void Refresh();
    void PlaceEdits();
    void WriteCustomSizeEdits();
    void OnCustomSizeEdited();
    void ResetChoicesForNextBatch();

    Deliver deliver_;
    ScannerState state_;
    ScanLayout layout_;
    ScanHitList hits_;
    int hoverItem_ = -1;
    int pressedItem_ = -1;
    QPoint cursor_{-1, -1};
    ScanScale scale_;

    QTemporaryDir runFolder_;
    // The probe is held by the window the dialog opens over (or the application): closing the dialog does not wait
    // for a scanner that does not answer.
    QPointer<HeldJob> probe_;
    BackgroundJob scanJob_{kScanThreadName};
    std::atomic<bool> scanCancelled_{false};
    BackgroundJob buildJob_{kBuildThreadName};
    std::atomic<bool> buildCancelled_{false};
    Delivery delivery_;
    QElapsedTimer sinceFirstScan_;

    SkinnedEdit* widthEdit_ = nullptr;
    SkinnedEdit* heightEdit_ = nullptr;
    QTimer* toastTimer_ = nullptr;
    const ScanProbeTimes probeTimes_;
    QTimer* slowProbeTimer_ = nullptr;
    QTimer* settingsWaitTimer_ = nullptr;
};
