#include "scan-ocr/ScannerDialog.h"

#include <QLabel>
#include <QStackedWidget>

#include <cstdlib>

#include "pdsdk.h"
#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "platform/scanner/ScannerSession.h"
#include "scan-ocr/ScanDocumentBuilder.h"
#include "scan-ocr/ScanSettingsStore.h"
#include "scan-ocr/ScreenWidgets.h"
#include "ui/kit/CVktEdt_ComboBox.h"
#include "ui/kit/CVktEdt_PushButton.h"

namespace {

constexpr int kDialogWidth = 480;
constexpr int kDialogHeight = 400;
constexpr int kMargin = 24;
constexpr int kRowHeight = 30;
constexpr int kRowStep = 42;
constexpr int kLabelWidth = 130;
constexpr int kButtonHeight = 32;
constexpr int kDefaultDpi = 300;

QString Text(unsigned id) { return LoadLangString(id); }

QString FailureMessage(int code, const QString& errorText) {
    switch (code) {
    case kScanJammed: return Text(strings::kScannerJammed);
    case kScanNoDocuments: return Text(strings::kScannerNoDocuments);
    case kScanBusy: return Text(strings::kScannerBusy);
    case kScanCoverOpen: return Text(strings::kScannerCoverOpen);
    case kScanNoScanner:
    case kScanNoSource: return Text(strings::kScannerNoScanner);
    default: return Text(strings::kScannerFailed).arg(errorText);
    }
}

// The index of the stored resolution when the scanner offers it, else of 300 dpi, else of
// the offered value nearest to 300 dpi (the earlier of two as near).
int NearestResolution(const QList<int>& offered, int stored) {
    if (offered.contains(stored))
        return int(offered.indexOf(stored));
    int nearest = 0;
    for (int i = 1; i < offered.size(); ++i) {
        if (std::abs(offered[i] - kDefaultDpi) < std::abs(offered[nearest] - kDefaultDpi))
            nearest = i;
    }
    return nearest;
}

}  // namespace

ScannerDialog::ScannerDialog(bool canAppend, Deliver deliver, QWidget* parent)
    : CVktEdt_SkinnedDialog(parent),
      deliver_(std::move(deliver)),
      settings_(ScanSettingsStore::Load()),
      channel_(ScanEventChannel::Open(this)) {
    setWindowTitle(Text(strings::kScannerTitle));
    resize(kDialogWidth, kDialogHeight);
    screens_ = new QStackedWidget(this);
    screens_->setGeometry(ClientArea());
    auto* probing = new QWidget(screens_);
    AddScreenText(probing, Text(strings::kScannerLooking), QRect(kMargin, 100, ClientArea().width() - 2 * kMargin, 30));
    auto* settings = new QWidget(screens_);
    auto* scanning = new QWidget(screens_);
    auto* review = new QWidget(screens_);
    auto* failed = new QWidget(screens_);
    for (QWidget* page : {probing, settings, scanning, review, failed})
        screens_->addWidget(page);
    BuildSettings(settings);
    BuildScanning(scanning);
    BuildReview(review, canAppend);
    BuildFailed(failed);
    ShowScreen(Screen::Probing);
    if (!runFolder_.isValid())
        Fail(Text(strings::kScannerFailed).arg(runFolder_.errorString()));
    else
        StartProbe();
}

ScannerDialog::~ScannerDialog() { StopJobs(); }

void ScannerDialog::StopJobs() {
    channel_->Close();
    if (scanWorker_.joinable())
        scanWorker_.join();
}

void ScannerDialog::BuildSettings(QWidget* page) {
    const int width = ClientArea().width() - 2 * kMargin;
    const int field = width - kLabelWidth;
    int top = 20;
    auto addRow = [&](unsigned label) {
        AddScreenText(page, Text(label), QRect(kMargin, top, kLabelWidth, kRowHeight));
        auto* selector = new CVktEdt_ComboBox(page);
        selector->setGeometry(kMargin + kLabelWidth, top, field, kRowHeight);
        top += kRowStep;
        return selector;
    };
    deviceSelector_ = addRow(strings::kScannerDevice);
    color_ = addRow(strings::kScannerColorMode);
    resolution_ = addRow(strings::kScannerResolution);
    source_ = addRow(strings::kScannerSource);
    scan_ = AddScreenButton(page, Text(strings::kScannerScan),
                      QRect(kMargin + width - 120, ClientArea().height() - kMargin - kButtonHeight, 120, kButtonHeight));
    connect(scan_, &QAbstractButton::clicked, this, [this] { StartScan(); });
}

void ScannerDialog::BuildScanning(QWidget* page) {
    const int width = ClientArea().width() - 2 * kMargin;
    scanningText_ = AddScreenText(page, QString(), QRect(kMargin, 100, width, 30));
    auto* cancel = AddScreenButton(page, LoadLangString(strings::kOcrCancel),
                             QRect(kMargin + width - 120, ClientArea().height() - kMargin - kButtonHeight, 120,
                                   kButtonHeight));
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
}

void ScannerDialog::BuildReview(QWidget* page, bool canAppend) {
    const int width = ClientArea().width() - 2 * kMargin;
    reviewText_ = AddScreenText(page, QString(), QRect(kMargin, 60, width, 30));
    const int bottom = ClientArea().height() - kMargin - kButtonHeight;
    scanMore_ = AddScreenButton(page, Text(strings::kScannerScanMore), QRect(kMargin, bottom - 44, 140, kButtonHeight));
    connect(scanMore_, &QAbstractButton::clicked, this, [this] { ShowScreen(Screen::Settings); });
    newDocument_ = AddScreenButton(page, Text(strings::kScannerNewDocument),
                             QRect(kMargin + width - 140, bottom, 140, kButtonHeight));
    connect(newDocument_, &QAbstractButton::clicked, this, [this] { Finish(Destination::NewDocument); });
    append_ = AddScreenButton(page, Text(strings::kScannerAppend), QRect(kMargin, bottom, 200, kButtonHeight));
    append_->setEnabled(canAppend);
    connect(append_, &QAbstractButton::clicked, this, [this] { Finish(Destination::AppendToCurrent); });
}

void ScannerDialog::BuildFailed(QWidget* page) {
    const int width = ClientArea().width() - 2 * kMargin;
    failedText_ = AddScreenText(page, QString(), QRect(kMargin, 60, width, 80));
    auto* close = AddScreenButton(page, LoadLangString(strings::kOcrClose),
                            QRect(kMargin + width - 120, ClientArea().height() - kMargin - kButtonHeight, 120,
                                  kButtonHeight));
    connect(close, &QAbstractButton::clicked, this, &QDialog::reject);
}

void ScannerDialog::ShowScreen(Screen screen) {
    screen_ = screen;
    screens_->setCurrentIndex(static_cast<int>(screen));
}

void ScannerDialog::Fail(const QString& text) {
    failure_ = text;
    failedText_->setText(text);
    ShowScreen(Screen::Failed);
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
        Fail(noLibrary ? info.errorText : Text(strings::kScannerNoScanner));
        return;
    }
    for (const QString& name : info.sourceNames)
        deviceSelector_->AddString(name);
    deviceSelector_->SetCurSel(int(info.sourceNames.indexOf(info.device)));
    const struct {
        int mode;
        unsigned text;
    } kModes[] = {{ScanSettings::kColour, strings::kScannerColour},
                  {ScanSettings::kGrey, strings::kScannerGrey},
                  {ScanSettings::kBlackWhite, strings::kScannerBlackWhite}};
    int colorIndex = 0;
    for (const auto& mode : kModes) {
        if (!info.colorModes.contains(mode.mode))
            continue;
        if (mode.mode == settings_.color)
            colorIndex = color_->Count();
        color_->AddString(Text(mode.text));
    }
    color_->SetCurSel(colorIndex);
    resolutions_ = info.resolutions;
    for (int dpi : resolutions_)
        resolution_->AddString(Text(strings::kScannerDpi).arg(dpi));
    resolution_->SetCurSel(NearestResolution(resolutions_, settings_.dpi));
    source_->AddString(Text(strings::kScannerFlatbed));
    if (info.hasFeeder)
        source_->AddString(Text(strings::kScannerFeeder));
    source_->SetCurSel(info.hasFeeder && settings_.source == ScanSettings::kFeeder ? 1 : 0);
    ShowScreen(Screen::Settings);
}

ScanSettings ScannerDialog::ChosenSettings() const {
    ScanSettings settings = settings_;
    settings.device = deviceSelector_->GetItemText(deviceSelector_->GetCurSel());
    const int colorIndex = color_->GetCurSel();
    int seen = -1;
    for (int mode : {ScanSettings::kColour, ScanSettings::kGrey, ScanSettings::kBlackWhite}) {
        if (device_.colorModes.contains(mode) && ++seen == colorIndex)
            settings.color = mode;
    }
    const int dpiIndex = resolution_->GetCurSel();
    settings.dpi = dpiIndex >= 0 && dpiIndex < resolutions_.size() ? resolutions_[dpiIndex] : kDefaultDpi;
    settings.source = source_->GetCurSel() == 1 ? ScanSettings::kFeeder : ScanSettings::kFlatbed;
    return settings;
}

void ScannerDialog::StartScan() {
    if (screen_ != Screen::Settings || scanWorker_.joinable())
        return;
    scanningText_->setText(Text(strings::kScannerScanning).arg(pages_.size() + 1));
    ShowScreen(Screen::Scanning);
    settings_ = ChosenSettings();
    ScanSettingsStore::Save(settings_);
    const ScanSettings settings = settings_;
    const QString folder = runFolder_.path();
    const int first = int(pages_.size()) + 1;
    scanWorker_ = std::thread([this, channel = channel_, settings, folder, first] {
        ScannerSession session;
        QString error;
        bool ok = session.Open(settings.device, error) && session.ApplySettings(settings, error);
        if (ok) {
            ok = session.ScanPages(
                folder, first, [&channel] { return channel->IsClosed(); },
                [this, &channel](const ScannedPage& page) { channel->Post([this, page] { OnPage(page); }); },
                error);
        }
        const int code = ok ? kScanNoError : session.LastError();
        channel->Post([this, ok, code, error] { OnScanFinished(ok, code, error); });
    });
}

void ScannerDialog::OnPage(const ScannedPage& page) {
    pages_.push_back(page);
    scanningText_->setText(Text(strings::kScannerScanning).arg(pages_.size() + 1));
}

void ScannerDialog::OnScanFinished(bool ok, int code, const QString& errorText) {
    if (scanWorker_.joinable())
        scanWorker_.join();
    if (!ok && pages_.empty()) {
        Fail(FailureMessage(code, errorText));
        return;
    }
    reviewText_->setText(pages_.size() == 1 ? Text(strings::kScannerOnePageScanned)
                                            : Text(strings::kScannerPagesScanned).arg(pages_.size()));
    ShowScreen(Screen::Review);
}

void ScannerDialog::Finish(Destination destination) {
    EngineDocumentHandle document = BuildScanDocument(pages_);
    if (!document) {
        Fail(Text(strings::kScannerBuildFailed));
        return;
    }
    if (deliver_ && deliver_(std::move(document), destination))
        accept();
}

void ScannerDialog::reject() {
    // A scan stops at its next read; a probe still asking for devices is not waited for.
    StopJobs();
    CVktEdt_SkinnedDialog::reject();
}
