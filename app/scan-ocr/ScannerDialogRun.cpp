// ScannerDialog: looking for the scanner, scanning the batches and building the document,
// each as a background job whose events reach the dialog until it closes.
#include <QCoreApplication>
#include <QTimer>

#include <cstdlib>

#include "platform/scanner/ScannerSession.h"
#include "scan-ocr/ScanDocumentBuilder.h"
#include "scan-ocr/ScanSettingsStore.h"
#include "scan-ocr/ScannerDialog.h"
#include "scan-ocr/ScannerDropdowns.h"
#include "scan-ocr/ScannerTexts.h"

namespace {

constexpr int kPreferredDpi = 300;

}  // namespace

void ScannerDialog::StartProbe() {
    // A probe stuck in a scanner that does not answer is not started over: a second one would
    // wait on the same scanner.
    if (state_.probeRunning || state_.scanRunning || state_.buildRunning)
        return;
    state_.probing = true;
    state_.probeRunning = true;
    state_.slowProbe = false;
    state_.readingSettings = false;
    state_.notResponding = false;
    state_.deviceInfo = ScannerDeviceInfo{};
    settingsWaitTimer_->stop();
    slowProbeTimer_->start(probeTimes_.slowProbeMs);
    Refresh();
    // Asking the scanner library for its devices cannot be interrupted and may take minutes
    // (network backends waiting for answers), so the probe is held by the window above the
    // dialog (the application without one), and the dialog never waits for it.
    QObject* holder = parentWidget() ? static_cast<QObject*>(parentWidget()) : QCoreApplication::instance();
    probe_ = HeldJob::Start(holder, kProbeThreadName,
                            [device = state_.settings.device, this](const BackgroundJob::Control& control) {
                                ScannerSession session;
                                if (control.IsCancelled())
                                    return;
                                const ScannerDeviceInfo info =
                                    session.QueryDeviceInfo(device, [this, &control](const ScannerDeviceInfo& listed) {
                                        control.Post([this, listed] { OnScannersListed(listed); });
                                    });
                                control.Post([this, info] { OnProbed(info); });
                            });
}

void ScannerDialog::OnScannersListed(const ScannerDeviceInfo& listed) {
    if (!state_.probing)
        return;
    slowProbeTimer_->stop();
    state_.probing = false;
    state_.slowProbe = false;
    state_.readingSettings = true;
    state_.deviceInfo = listed;
    // Only the device follows the list: what the scanner offers is not known yet, and the
    // choices are checked against it once it is.
    if (!listed.device.isEmpty())
        state_.settings.device = listed.device;
    settingsWaitTimer_->start(probeTimes_.settingsWaitMs);
    Refresh();
}

void ScannerDialog::OnSettingsOverdue() {
    if (!state_.readingSettings)
        return;
    state_.readingSettings = false;
    state_.notResponding = true;
    Refresh();
}

void ScannerDialog::OnProbed(const ScannerDeviceInfo& info) {
    slowProbeTimer_->stop();
    settingsWaitTimer_->stop();
    state_.probing = false;
    state_.slowProbe = false;
    state_.readingSettings = false;
    state_.notResponding = false;
    state_.probeRunning = false;
    state_.deviceInfo = info;
    if (!info.device.isEmpty())
        state_.settings.device = info.device;
    if (info.status == ScannerDeviceInfo::kReady)
        ReconcileSettings();
    Refresh();
}

void ScannerDialog::ReconcileSettings() {
    const ScannerDeviceInfo& info = state_.deviceInfo;
    ScanSettings& settings = state_.settings;
    if (!info.sourceNames.isEmpty() && !info.sourceNames.contains(settings.device, Qt::CaseInsensitive))
        settings.device = info.device.isEmpty() ? info.sourceNames.first() : info.device;
    if (!info.colorModes.isEmpty() && !info.colorModes.contains(settings.color))
        settings.color = info.colorModes.first();
    if (!info.resolutions.isEmpty() && !info.resolutions.contains(settings.dpi)) {
        // 300 dpi where it is offered, else the offer nearest to it (the earlier of two as near).
        int nearest = info.resolutions.first();
        for (int dpi : info.resolutions) {
            if (std::abs(dpi - kPreferredDpi) < std::abs(nearest - kPreferredDpi))
                nearest = dpi;
        }
        settings.dpi = nearest;
    }
    // A paper size larger than the glass is not offered: the one the scanner takes nearest,
    // A4 where it fits, else the first that fits, else the whole glass.
    const QList<int> papers = OfferedPapers(info);
    if (PaperSizeOf(settings.paper).width > 0 && !papers.contains(settings.paper)) {
        settings.paper = papers.contains(ScanSettings::kPaperA4) ? ScanSettings::kPaperA4
                         : papers.isEmpty()                      ? ScanSettings::kPaperWholeArea
                                                                 : papers.first();
    }
    if (settings.source == ScanSettings::kFeeder && !info.hasFeeder)
        settings.source = ScanSettings::kFlatbed;
    if (!info.hasDuplex)
        settings.duplex = false;
}

void ScannerDialog::StartScan(bool fresh) {
    if (state_.scanRunning || state_.buildRunning)
        return;
    if (fresh) {
        state_.pages.clear();
        sinceFirstScan_.start();
    } else if (!sinceFirstScan_.isValid()) {
        sinceFirstScan_.start();
    }
    if (state_.output == ScanOutput::AppendToCurrent && !state_.documentAvailable)
        state_.output = ScanOutput::NewDocument;
    ScanSettingsStore::Save(state_.settings);
    state_.stopRequested = false;
    state_.scanRunning = true;
    const int first = int(state_.pages.size()) + 1;
    state_.receivingPage = first;
    SwitchScreen(ScanScreen::Scanning);
    const ScanSettings settings = state_.settings;
    const QString folder = runFolder_.path();
    const int pagesBefore = first - 1;
    scanCancelled_ = false;
    scanJob_.Start(this, [this, settings, folder, first, pagesBefore](const BackgroundJob::Control& control) {
        ScannerSession session;
        QString error;
        bool ok = session.Open(settings.device, error) && session.ApplySettings(settings, error);
        if (ok) {
            ok = session.ScanPages(
                folder, first, [this, &control] { return scanCancelled_.load() || control.IsCancelled(); },
                [this, &control](const ScannedPage& page) { control.Post([this, page] { OnPage(page); }); }, error);
        }
        const int code = ok ? kScanNoError : session.LastError();
        control.Post([this, ok, code, pagesBefore] { OnScanFinished(ok, code, pagesBefore); });
    });
}

void ScannerDialog::CancelScan() {
    if (!state_.scanRunning)
        return;
    // Nothing scanned yet: there would be nothing to keep, so the scan goes on.
    if (state_.pages.empty()) {
        ShowToast(ScannerText(scanner_texts::kNoPagesScanned));
        return;
    }
    state_.stopRequested = true;
    scanCancelled_ = true;
    update();
}

void ScannerDialog::OnPage(const ScannedPage& page) {
    state_.pages.push_back(page);
    state_.receivingPage = int(state_.pages.size()) + 1;
    update();
}

void ScannerDialog::OnScanFinished(bool ok, int code, int pagesBefore) {
    scanJob_.Wait();
    state_.scanRunning = false;
    state_.receivingPage = 0;
    state_.stopRequested = false;
    // A stopped scan keeps what it read, this batch's pages and the earlier ones.
    const bool stopped = scanCancelled_.exchange(false);
    const bool batchEmpty = int(state_.pages.size()) == pagesBefore;
    // A feeder that is empty or jammed when a later batch starts ends that batch, not the run.
    const bool feederDone =
        !ok && batchEmpty && !state_.pages.empty() && (code == kScanNoDocuments || code == kScanJammed);
    if (stopped || feederDone || (ok && state_.settings.promptMore)) {
        if (state_.pages.empty()) {
            CloseDialog();
            return;
        }
        state_.keepSettings = true;
        SwitchScreen(ScanScreen::ScanMore);
        return;
    }
    if (ok) {
        StartBuild();
        return;
    }
    state_.buildFailed = false;
    state_.errorCode = code != kScanNoError ? code : ScannerState::kUnexplainedError;
    SwitchScreen(ScanScreen::Error);
}

void ScannerDialog::StartBuild() {
    if (state_.buildRunning || state_.scanRunning)
        return;
    if (state_.pages.empty()) {
        state_.errorCode = ScannerState::kBuildError;
        state_.buildFailed = true;
        SwitchScreen(ScanScreen::Error);
        return;
    }
    state_.hasBilevelPages = std::any_of(state_.pages.begin(), state_.pages.end(),
                                         [](const ScannedPage& page) { return page.isBilevelBmp; });
    state_.buildPercent = 0;
    state_.buildStep = ScanBuildStep::Merging;
    state_.buildCancelRequested = false;
    state_.buildFailed = false;
    state_.buildRunning = true;
    if (!sinceFirstScan_.isValid())
        sinceFirstScan_.start();
    buildCancelled_ = false;
    SwitchScreen(ScanScreen::Creating);
    buildJob_.Start(this, [this, pages = state_.pages](const BackgroundJob::Control& control) {
        ScanBuildResult result = BuildScanDocument(pages, [this, &control](int percent, ScanBuildPhase phase) {
            control.Post([this, percent, phase] { OnBuildProgress(percent, phase); });
            return !buildCancelled_.load() && !control.IsCancelled();
        });
        // Released wherever the last holder lets go: here when the dialog is gone.
        auto document = std::make_shared<EngineDocumentHandle>(std::move(result.document));
        control.Post([this, status = result.status, document] { OnBuildFinished(status, document); });
    });
}

void ScannerDialog::CancelBuild() {
    if (!state_.buildRunning)
        return;
    state_.buildCancelRequested = true;
    buildCancelled_ = true;
    Refresh();
}

void ScannerDialog::OnBuildProgress(int percent, ScanBuildPhase phase) {
    state_.buildPercent = percent;
    state_.buildStep = ScanBuildStep(int(phase));
    update();
}

void ScannerDialog::OnBuildFinished(ScanBuildStatus status, std::shared_ptr<EngineDocumentHandle> document) {
    buildJob_.Wait();
    state_.buildRunning = false;
    // A build the user cancelled hands nothing over; the pages stay to be finished or added to.
    if (status == ScanBuildStatus::Cancelled || buildCancelled_) {
        SwitchScreen(ScanScreen::ScanMore);
        return;
    }
    if (status == ScanBuildStatus::Ready && *document) {
        state_.buildPercent = 100;
        state_.resultPageCount = int(state_.pages.size());
        state_.resultBytes = state_.PagesBytes();
        state_.resultElapsedMs = sinceFirstScan_.isValid() ? sinceFirstScan_.elapsed() : 0;
        delivery_ = deliver_ ? deliver_(std::move(*document), state_.output) : Delivery{};
        if (delivery_.taken) {
            SwitchScreen(ScanScreen::Done);
            return;
        }
    }
    state_.errorCode = ScannerState::kBuildError;
    state_.buildFailed = true;
    SwitchScreen(ScanScreen::Error);
}

void ScannerDialog::SaveNewDocument() {
    // A save the user cancels leaves the dialog where it is.
    if (delivery_.save && !delivery_.save())
        return;
    accept();
}

void ScannerDialog::StopJobs() {
    if (probe_)
        probe_->Cancel();
    scanCancelled_ = true;
    buildCancelled_ = true;
    scanJob_.Cancel();
    buildJob_.Cancel();
    scanJob_.Wait();
    buildJob_.Wait();
}

void ScannerDialog::LeaveSettings() {
    // Settings shown to change them between batches: the pages held wait on the scan-more screen.
    if (state_.HoldsPages())
        SwitchScreen(ScanScreen::ScanMore);
    else
        CloseDialog();
}

void ScannerDialog::CloseDialog() {
    // A probe still asking for devices is not waited for.
    StopJobs();
    QDialog::reject();
}

void ScannerDialog::reject() {
    switch (state_.screen) {
    case ScanScreen::Scanning: CancelScan(); return;
    case ScanScreen::Creating: CancelBuild(); return;
    case ScanScreen::ScanMore: return;
    case ScanScreen::Done: accept(); return;
    case ScanScreen::Settings: LeaveSettings(); return;
    default: CloseDialog(); return;
    }
}
