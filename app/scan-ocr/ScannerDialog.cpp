#include "scan-ocr/ScannerDialog.h"

#include <QLabel>
#include <QStackedWidget>

#include <numeric>

#include "pdsdk.h"
#include "base/lang/LanguageLayer.h"
#include "base/resources/CountText.h"
#include "base/resources/StringTable.h"
#include "platform/scanner/ScannerSession.h"
#include "scan-ocr/ScanSettingsStore.h"
#include "scan-ocr/ScannerTexts.h"
#include "scan-ocr/ScreenWidgets.h"
#include "ui/kit/CVktEdt_ComboBox.h"
#include "ui/kit/CVktEdt_PushButton.h"
#include "ui/kit/CVktEdt_ToastTip.h"

namespace {

constexpr int kDialogWidth = 500;
constexpr int kDialogHeight = 540;

QString FailureMessage(int code, const QString& errorText) {
    switch (code) {
    case kScanJammed: return LoadLangString(strings::kScannerJammed);
    case kScanNoDocuments: return LoadLangString(strings::kScannerNoDocuments);
    case kScanBusy: return LoadLangString(strings::kScannerBusy);
    case kScanCoverOpen: return LoadLangString(strings::kScannerCoverOpen);
    case kScanNoScanner:
    case kScanNoSource: return LoadLangString(strings::kScannerNoScanner);
    default: return LoadLangString(strings::kScannerFailed).arg(errorText);
    }
}

}  // namespace

ScannerDialog::ScannerDialog(bool canAppend, Deliver deliver, QWidget* parent)
    : CVktEdt_SkinnedDialog(parent),
      deliver_(std::move(deliver)),
      settings_(ScanSettingsStore::Load()),
      channel_(ScanEventChannel::Open(this)) {
    setWindowTitle(LoadLangString(strings::kScannerTitle));
    resize(kDialogWidth, kDialogHeight);
    screens_ = new QStackedWidget(this);
    screens_->setGeometry(ClientArea());
    auto* probing = new QWidget(screens_);
    AddScreenText(probing, LoadLangString(strings::kScannerLooking), QRect(kScreenMargin, 100, ClientArea().width() - 2 * kScreenMargin, 30));
    auto* settings = new QWidget(screens_);
    auto* scanning = new QWidget(screens_);
    auto* review = new QWidget(screens_);
    auto* creating = new QWidget(screens_);
    auto* done = new QWidget(screens_);
    auto* failed = new QWidget(screens_);
    for (QWidget* page : {probing, settings, scanning, review, creating, done, failed})
        screens_->addWidget(page);
    BuildSettings(settings);
    BuildScanning(scanning);
    BuildReview(review, canAppend);
    BuildCreating(creating);
    BuildDone(done);
    BuildFailed(failed);
    ShowScreen(Screen::Probing);
    if (!runFolder_.isValid())
        Fail(LoadLangString(strings::kScannerFailed).arg(runFolder_.errorString()));
    else
        StartProbe();
}

ScannerDialog::~ScannerDialog() { StopJobs(); }

void ScannerDialog::StopJobs() {
    channel_->Close();
    scanCancelled_ = true;
    buildCancelled_ = true;
    if (scanWorker_.joinable())
        scanWorker_.join();
    if (buildWorker_.joinable())
        buildWorker_.join();
}

void ScannerDialog::ShowScreen(Screen screen) {
    screen_ = screen;
    screens_->setCurrentIndex(static_cast<int>(screen));
}

void ScannerDialog::Fail(const QString& text) {
    failure_ = text;
    failedText_->setText(text);
    retry_->setVisible(buildFailed_);
    ShowScreen(Screen::Failed);
}

void ScannerDialog::ShowToast(const QString& text) {
    delete toast_;
    toast_ = new CVktEdt_ToastTip(text, this);
    toast_->ShowFor(kToastMs);
}

int64_t ScannerDialog::PagesBytes() const {
    return std::accumulate(pages_.begin(), pages_.end(), int64_t(0),
                           [](int64_t sum, const ScannedPage& page) { return sum + page.fileSize; });
}

void ScannerDialog::StartProbe() {
    // Asking the scanner library for its devices cannot be interrupted and may take minutes
    // (network backends waiting for answers), so the probe holds only the channel and the
    // dialog never waits for it.
    std::thread([channel = channel_, device = settings_.device, this] {
        ScannerSession session;
        if (channel->IsClosed())
            return;
        const ScannerDeviceInfo info = session.QueryDeviceInfo(device);
        channel->Post([this, info] { OnProbed(info); });
    }).detach();
}

void ScannerDialog::OnProbed(const ScannerDeviceInfo& info) {
    device_ = info;
    if (info.status != ScannerDeviceInfo::kReady) {
        // Without its library no scanner could be asked for: that, not "no scanner", is the news.
        const bool noLibrary = info.status == ScannerDeviceInfo::kNoLibrary && !info.errorText.isEmpty();
        Fail(noLibrary ? info.errorText : LoadLangString(strings::kScannerNoScanner));
        return;
    }
    FillSettings();
    ShowScreen(Screen::Settings);
}

void ScannerDialog::StartScan() {
    if (screen_ != Screen::Settings || scanWorker_.joinable())
        return;
    if (!sinceFirstScan_.isValid())
        sinceFirstScan_.start();
    receivingPage_ = int(pages_.size()) + 1;
    scanningText_->setText(ScannerText(scanner_texts::kReceivingPage).arg(receivingPage_));
    ShowScannedCount();
    ShowScreen(Screen::Scanning);
    settings_ = ChosenSettings();
    ScanSettingsStore::Save(settings_);
    const ScanSettings settings = settings_;
    const QString folder = runFolder_.path();
    const int first = int(pages_.size()) + 1;
    scanCancelled_ = false;
    scanWorker_ = std::thread([this, channel = channel_, settings, folder, first] {
        ScannerSession session;
        QString error;
        bool ok = session.Open(settings.device, error) && session.ApplySettings(settings, error);
        if (ok) {
            ok = session.ScanPages(
                folder, first, [this, &channel] { return scanCancelled_.load() || channel->IsClosed(); },
                [this, &channel](const ScannedPage& page) { channel->Post([this, page] { OnPage(page); }); },
                error);
        }
        const int code = ok ? kScanNoError : session.LastError();
        channel->Post([this, ok, code, error] { OnScanFinished(ok, code, error); });
    });
}

void ScannerDialog::CancelScan() {
    if (screen_ != Screen::Scanning || !scanWorker_.joinable())
        return;
    // Nothing scanned yet: there would be nothing to keep, so the scan goes on.
    if (pages_.empty()) {
        ShowToast(ScannerText(scanner_texts::kNoPagesScanned));
        return;
    }
    scanCancelled_ = true;
    cancelScan_->setEnabled(false);
}

void ScannerDialog::ShowScannedCount() {
    const QString one = LoadLangString(strings::kScannerOnePageScanned);
    scanningCount_->setText(CountText(static_cast<qint64>(pages_.size()), one,
                                      ScannerText(scanner_texts::kPagesScannedCount)));
}

void ScannerDialog::OnPage(const ScannedPage& page) {
    pages_.push_back(page);
    receivingPage_ = int(pages_.size()) + 1;
    scanningText_->setText(ScannerText(scanner_texts::kReceivingPage).arg(receivingPage_));
    ShowScannedCount();
}

void ScannerDialog::OnScanFinished(bool ok, int code, const QString& errorText) {
    if (scanWorker_.joinable())
        scanWorker_.join();
    cancelScan_->setEnabled(true);
    receivingPage_ = 0;
    // A stopped scan keeps what it read, this batch's pages and the earlier ones.
    const bool stopped = scanCancelled_.exchange(false);
    if (!ok && !stopped && pages_.empty()) {
        Fail(FailureMessage(code, errorText));
        return;
    }
    ShowReview();
}

void ScannerDialog::Finish(Destination destination) {
    destination_ = destination;
    StartBuild();
}

void ScannerDialog::StartBuild() {
    if (buildWorker_.joinable())
        return;
    buildFailed_ = false;
    buildCancelled_ = false;
    cancelBuild_->setEnabled(true);
    ShowCreatingProgress(0, ScanBuildPhase::Merging);
    ShowScreen(Screen::Creating);
    buildWorker_ = std::thread([this, channel = channel_, pages = pages_] {
        ScanBuildResult result = BuildScanDocument(pages, [this, &channel](int percent, ScanBuildPhase phase) {
            channel->Post([this, percent, phase] { ShowCreatingProgress(percent, phase); });
            return !buildCancelled_.load();
        });
        // Released wherever the last holder lets go: here when the dialog is gone.
        auto document = std::make_shared<EngineDocumentHandle>(std::move(result.document));
        channel->Post([this, status = result.status, document] { OnBuildFinished(status, document); });
    });
}

void ScannerDialog::OnBuildFinished(ScanBuildStatus status, std::shared_ptr<EngineDocumentHandle> document) {
    if (buildWorker_.joinable())
        buildWorker_.join();
    // A build that ended after the user cancelled it hands nothing over either.
    if (status == ScanBuildStatus::Cancelled || buildCancelled_) {
        // Back to the pages, which the user may finish again or scan more of.
        ShowReview();
        return;
    }
    if (status != ScanBuildStatus::Ready || !*document) {
        buildFailed_ = true;
        Fail(ScannerText(scanner_texts::kPagesStillAvailable).arg(pages_.size()));
        return;
    }
    resultPageCount_ = int(pages_.size());
    resultBytes_ = PagesBytes();
    resultElapsedMs_ = sinceFirstScan_.isValid() ? sinceFirstScan_.elapsed() : 0;
    delivery_ = deliver_ ? deliver_(std::move(*document), destination_) : Delivery{};
    if (!delivery_.taken) {
        buildFailed_ = true;
        Fail(ScannerText(scanner_texts::kPagesStillAvailable).arg(pages_.size()));
        return;
    }
    ShowDone();
}

void ScannerDialog::SaveNewDocument() {
    // A save the user cancels leaves the dialog where it is.
    if (delivery_.save && !delivery_.save())
        return;
    accept();
}

void ScannerDialog::reject() {
    switch (screen_) {
    case Screen::Scanning: CancelScan(); return;
    case Screen::Creating:
        buildCancelled_ = true;
        cancelBuild_->setEnabled(false);
        return;
    case Screen::Done: accept(); return;
    default: break;
    }
    // A probe still asking for devices is not waited for.
    StopJobs();
    CVktEdt_SkinnedDialog::reject();
}
