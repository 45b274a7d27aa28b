/*
 * Drives the optimizer dialog: it turns mouse input into setting changes and runs, and run results
 * into what is painted next. Painting registers clickable regions, and input is converted to the
 * same unscrolled coordinates and matched against them by index. A change of settings discards the
 * estimate, so a shown estimate belongs to the current settings. An analysis or a compression
 * works on a background job with its own copies of the inputs, and posts progress and the result
 * back to the dialog. Only one job may be pending at a time, and the atomic cancel flag is how the
 * dialog asks it to stop.
 */
#include "batch/optimizer/PdfOptimizeDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <iterator>

#include "batch/optimizer/OptimizerLayout.h"
#include "batch/optimizer/OptimizerPainting.h"
#include "batch/optimizer/OptimizerStyle.h"
#include "batch/optimizer/OptimizerTexts.h"
#include "platform/shell/FileManager.h"
#include "ui/ScreenFitScroller.h"
#include "ui/kit/SkinnedEdit.h"

using namespace optimizer;
using namespace optimizer_layout;
using namespace optimizer_texts;

namespace {

// The percentages at which the progress card moves to its next step.
constexpr int kStageThresholds[] = {6, 38, 52, 64, 74, 84, 92};
// Qt reports wheel turns in eighths of a degree, and one notch of a common mouse is 15 degrees, or
// 120.
constexpr int kWheelNotch = 120;
constexpr int kWheelStep = 40;

// Falls back to the whole path when it has no last component, for example when it ends in a slash.
QString FileNameOf(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? path : name;
}

// The leading decimal digits of text as a number (0 without any), kept to 0 ..
// 2400.
int ThresholdFromText(const QString& text) {
    // The cap applies after each digit, so a long input cannot overflow: "99999" goes 9, 99, 999,
    // 2400, 2400. Parsing stops at the first other character, so "150x" gives 150 and "-5" gives
    // 0.
    long long value = 0;
    const QString trimmed = text.trimmed();
    for (const QChar c : trimmed) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        value = std::min<long long>(value * 10 + (c.unicode() - '0'), kMaxThresholdDpi);
    }
    return static_cast<int>(value);
}

}  // namespace

PdfOptimizeDialog::PdfOptimizeDialog(const QString& sourcePath, const QByteArray& password,
                                     std::function<void(const QString&)> openFile, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), sourcePath_(sourcePath),
      sourceFileName_(FileNameOf(sourcePath)), password_(password), openFile_(std::move(openFile)),
      fit_(new ScreenFitScroller(*this, kHeader.height())) {
    fit_->SetFixedBottom(kFooter.height());
    settings_.Reset();
    defaultSettings_.Reset();
    setWindowTitle(LoadAppResourceText(kCompressDocument));
    setFixedSize(kClientWidth, kClientHeight);
    setMouseTracking(true);
    // Qt then no longer clears the background before a paint, so paintEvent has to cover the whole
    // window itself.
    setAttribute(Qt::WA_OpaquePaintEvent);

    thresholdEdit_ = new SkinnedEdit(this);
    thresholdEdit_->setObjectName(QStringLiteral("thresholdEdit"));
    thresholdEdit_->setProperty("controlId", kThresholdEditId);
    thresholdEdit_->setMaxLength(6);
    thresholdEdit_->hide();
    connect(thresholdEdit_, &QLineEdit::textChanged, this, &PdfOptimizeDialog::OnThresholdEdited);

    documentInfo_ = LoadOptimizerDocumentInfo(sourcePath_, password_);
    originalSize_ = documentInfo_.originalFileSize;
    UpdateThresholdEdit();
    setFocus();
}

// The worker calls back into this object through Report and IsCancelled, so it must have ended
// before the members go. The flag is set first to keep the wait short.
PdfOptimizeDialog::~PdfOptimizeDialog() {
    cancelRequested_.store(1);
    JoinWorker();
}

int PdfOptimizeDialog::FindRegion(int kind, int item, int extra) const {
    for (int i = static_cast<int>(hitRegions_.size()) - 1; i >= 0; --i) {
        const HitRegion& region = hitRegions_[static_cast<size_t>(i)];
        if (region.kind == kind && region.item == item && (extra < 0 || region.extra == extra))
            return i;
    }
    return -1;
}

// Searches backwards because what is painted later lies on top, such as a list row over the option
// under it. The point must already have gone through ToContent.
int PdfOptimizeDialog::HitTest(const QPoint& point) const {
    for (int i = static_cast<int>(hitRegions_.size()) - 1; i >= 0; --i) {
        if (hitRegions_[static_cast<size_t>(i)].rect.contains(point))
            return i;
    }
    return -1;
}

// A region's index is its place in the painting order. A painter that uses NextRegionHovered has
// to ask before this call, since that compares hoverRegion_ with the index the next region will
// get.
void PdfOptimizeDialog::AddHitRegion(const QRect& rect, int kind, int item, int extra) {
    hitRegions_.push_back({rect, kind, item, extra});
}

// ---- Input

void PdfOptimizeDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Goes before the filter is installed: Qt calls the most recently installed event filter
    // first, so the dialog's own one sees the wheel ahead of those set earlier. Installing it
    // again on a later show does not double it.
    fit_->Fit();
    // The page's own scrolling goes first where its pane shows; the window scrolls elsewhere.
    installEventFilter(this);
}

bool PdfOptimizeDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == this && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        // Only a wheel turn over the category page that really has something to scroll is consumed
        // here; others continue on their normal way.
        if (kCategoryPage.contains(fit_->ToContent(wheel->position().toPoint())) && ScrollPage(*wheel))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void PdfOptimizeDialog::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QDialog::mousePressEvent(event);
    const QPoint point = fit_->ToContent(event->position().toPoint());
    const int hit = HitTest(point);
    // An open list takes the whole press: a row is applied, and a press elsewhere just closes the
    // list. pressedRegion_ stays -1, so the release that follows triggers nothing underneath.
    if (dropDownOpen_) {
        if (hit >= 0 && hitRegions_[static_cast<size_t>(hit)].kind == kDropDownItem) {
            const HitRegion& region = hitRegions_[static_cast<size_t>(hit)];
            ApplyDropDownChoice(region.item, region.extra);
        }
        CloseDropDown();
        update();
        return;
    }
    // The header moves the window while the settings screen shows.
    if (runState_ == kSettingsScreen && overlay_ == kNoOverlay && kCaptionDragArea.contains(point) &&
        !CloseButtonRect().contains(point)) {
        // The system takes over the drag from here, so no pressed region is recorded. The handle
        // is null until the native window exists.
        if (QWindow* window = windowHandle())
            window->startSystemMove();
        return;
    }
    // A click counts only when press and release find the same index, so the painters must keep
    // their order of registration in between.
    pressedRegion_ = hit;
    if (hit >= 0 && hitRegions_[static_cast<size_t>(hit)].kind == kQualitySlider) {
        draggingSlider_ = true;
        // Keeps the moves coming when the pointer leaves the dialog during the drag. The release
        // handler gives the mouse back.
        grabMouse();
        SetQualityFromX(point.x());
    }
}

void PdfOptimizeDialog::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QDialog::mouseReleaseEvent(event);
    if (draggingSlider_) {
        draggingSlider_ = false;
        releaseMouse();
        pressedRegion_ = -1;
        return;
    }
    const int hit = HitTest(fit_->ToContent(event->position().toPoint()));
    const int pressed = pressedRegion_;
    pressedRegion_ = -1;
    if (hit >= 0 && hit == pressed)
        HandleClick(hit);
}

void PdfOptimizeDialog::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = fit_->ToContent(event->position().toPoint());
    if (draggingSlider_) {
        SetQualityFromX(point.x());
        return;
    }
    const int hit = HitTest(point);
    const bool overClose = hit >= 0 && hitRegions_[static_cast<size_t>(hit)].kind == kCloseButton;
    // Repaints only when the highlight changes, not at every move.
    if (hit != hoverRegion_ || overClose != hoverClose_) {
        hoverRegion_ = hit;
        hoverClose_ = overClose;
        update();
    }
}

void PdfOptimizeDialog::leaveEvent(QEvent* event) {
    // No move event follows once the pointer is outside, so the highlight would otherwise remain.
    if (hoverRegion_ != -1 || hoverClose_) {
        hoverRegion_ = -1;
        hoverClose_ = false;
        update();
    }
    QDialog::leaveEvent(event);
}

void PdfOptimizeDialog::wheelEvent(QWheelEvent* event) {
    if (!ScrollPage(*event))
        QDialog::wheelEvent(event);
}

bool PdfOptimizeDialog::ScrollPage(QWheelEvent& event) {
    if (runState_ != kSettingsScreen || overlay_ != kNoOverlay || detailScrollMax_ <= 0)
        return false;
    // Turning towards the user gives a negative delta and moves the page down: -240 is two
    // notches, so the offset grows by 80 before it is clamped.
    detailScroll_ -= (event.angleDelta().y() / kWheelNotch) * kWheelStep;
    detailScroll_ = std::clamp(detailScroll_, 0, detailScrollMax_);
    update();
    event.accept();
    return true;
}

void PdfOptimizeDialog::SetQualityFromX(int x) {
    // The track has no width until it has been laid out, and the division below needs one.
    if (sliderTrack_.width() < 1)
        return;
    const double fraction = std::clamp((x - sliderTrack_.left()) / static_cast<double>(sliderTrack_.width()), 0.0, 1.0);
    // Maps the track onto 1 to 100 with rounding. A quarter of the way gives 0.25 * 99 + 0.5 =
    // 25.25, cut to 25, plus 1 is 26; the ends give exactly 1 and 100.
    const int quality = std::clamp(static_cast<int>(fraction * 99 + 0.5) + 1, 1, 100);
    if (quality == settings_.jpegQuality)
        return;
    settings_.jpegQuality = quality;
    settings_.preset = kCustomPreset;
    ResetAnalysis();
    update();
}

void PdfOptimizeDialog::ApplyDropDownChoice(int list, int row) {
    switch (list) {
    case kColorModeList: settings_.colorImageJpeg = row == 0 ? 1 : 0; break;
    case kMonoModeList: settings_.monoImageCcitt = row == 0 ? 1 : 0; break;
    case kDpiList:
        if (row < 0 || row >= static_cast<int>(std::size(kDownsampleChoices)))
            return;
        settings_.downsampleDpi = kDownsampleChoices[row];
        // The threshold follows the target: no downsampling clears it, and a real DPI supplies a
        // default only when none is set, so a threshold the user has typed survives a change of
        // DPI.
        if (settings_.downsampleDpi == 0)
            settings_.downsampleAboveDpi = 0;
        else if (settings_.downsampleAboveDpi <= 0)
            settings_.downsampleAboveDpi = kThresholdAfterChoosingDpi;
        break;
    default: return;
    }
    settings_.preset = kCustomPreset;
    ResetAnalysis();
    UpdateThresholdEdit();
}

// Leaves the edit's own text alone instead of going through SettingChanged, which would rewrite it
// while the user is typing.
void PdfOptimizeDialog::OnThresholdEdited(const QString& text) {
    if (updatingEdit_)
        return;
    const int value = ThresholdFromText(text);
    if (value == settings_.downsampleAboveDpi)
        return;
    settings_.downsampleAboveDpi = value;
    settings_.preset = kCustomPreset;
    ResetAnalysis();
    update();
}

void PdfOptimizeDialog::UpdateThresholdEdit() {
    if (!thresholdEdit_)
        return;
    // setText emits textChanged at once. The flag makes OnThresholdEdited ignore it, so showing a
    // preset's value is not taken for a user's edit that turns the preset into a custom one.
    updatingEdit_ = true;
    thresholdEdit_->setText(QString::number(settings_.downsampleAboveDpi));
    updatingEdit_ = false;
}

void PdfOptimizeDialog::UpdateEditVisibility() {
    // The edit is a real child widget and would cover anything painted at its place, so it has to
    // go while a list, a card or another screen shows.
    const bool shown = runState_ == kSettingsScreen && overlay_ == kNoOverlay && !dropDownOpen_ &&
                       selectedCategory_ == kImagesCategory && settings_.CountEnabled(kImagesCategory) > 0 &&
                       !thresholdEditPlace_.isEmpty();
    if (shown)
        fit_->Place(*thresholdEdit_, thresholdEditPlace_);
    // isVisibleTo answers for the edit even while the dialog itself is hidden, where isVisible
    // would be false either way.
    if (thresholdEdit_->isVisibleTo(this) != shown)
        thresholdEdit_->setVisible(shown);
}

// The order of the rows is a contract with ApplyDropDownChoice, which gets only the row number:
// for both mode lists row 0 switches the conversion on and the other keeps what exists.
void PdfOptimizeDialog::OpenDropDown(int list) {
    dropDownOpen_ = true;
    dropDownId_ = list;
    dropDownItems_.clear();
    switch (list) {
    case kColorModeList:
        dropDownItems_ << LoadAppResourceText(kJpegLossy) << LoadAppResourceText(kKeepExisting);
        dropDownAnchor_ = colorModeAnchor_;
        break;
    case kMonoModeList:
        dropDownItems_ << LoadAppResourceText(kCcittGroup4) << LoadAppResourceText(kKeepExisting);
        dropDownAnchor_ = monoModeAnchor_;
        break;
    default:
        dropDownItems_ << LoadAppResourceText(kNoDownsampling);
        for (int dpi : kDownsampleChoices) {
            // Zero is already listed as "No downsampling". Rows match the indexes of
            // kDownsampleChoices only as long as zero is its first entry and occurs once.
            if (dpi > 0)
                dropDownItems_ << QStringLiteral("%1 DPI").arg(dpi);
        }
        dropDownAnchor_ = dpiAnchor_;
        break;
    }
    UpdateEditVisibility();
    update();
}

// Does not repaint; the caller has to call update.
void PdfOptimizeDialog::CloseDropDown() {
    dropDownOpen_ = false;
    dropDownId_ = 0;
    dropDownItems_.clear();
    UpdateEditVisibility();
}

void PdfOptimizeDialog::ResetAnalysis() {
    analysisValid_ = false;
    analysisResult_ = PdfOptimizeResult{};
}

// For changes that may replace several settings at once, the threshold included, so the edit is
// refreshed too.
void PdfOptimizeDialog::SettingChanged() {
    UpdateThresholdEdit();
    ResetAnalysis();
    update();
}

// Sorts a click by region kind first; only kButton goes on to the second switch, by button number.
// Slider and list rows are absent because the press already handled them.
void PdfOptimizeDialog::HandleClick(int index) {
    if (index < 0 || index >= static_cast<int>(hitRegions_.size()))
        return;
    // A copy, because a handler can open the save dialog, whose event loop may repaint this one
    // and refill hitRegions_.
    const HitRegion region = hitRegions_[static_cast<size_t>(index)];
    switch (region.kind) {
    case kCloseButton: reject(); return;
    case kPresetCard:
        settings_.ApplyPreset(region.item);
        SettingChanged();
        return;
    case kCategoryCheck:
        // With anything in the category on, the click asks for all off; only with nothing on does
        // it ask for all on.
        settings_.SetCategoryEnabled(region.item, settings_.CountEnabled(region.item) == 0);
        SettingChanged();
        return;
    case kCategoryRow:
        selectedCategory_ = region.item;
        detailScroll_ = 0;
        update();
        return;
    case kOptionRow:
        if (int32_t* field = settings_.OptionField(region.item)) {
            *field = *field ? 0 : 1;
            settings_.preset = kCustomPreset;
            ResetAnalysis();
            update();
        }
        return;
    case kDropDownBox: OpenDropDown(region.item); return;
    case kAcknowledgeRow:
        confirmChecked_ = !confirmChecked_;
        update();
        return;
    case kButton: break;
    default: return;
    }
    switch (region.item) {
    case kFooterCancelButton: reject(); break;
    case kAnalyzeButton:
        if (CanStartRun())
            StartAnalysis();
        break;
    case kDetailsButton:
        overlay_ = kAnalysisCard;
        UpdateEditVisibility();
        update();
        break;
    case kRestoreDefaultsButton:
        settings_ = defaultSettings_;
        SettingChanged();
        break;
    case kCompressButton: RequestCompression(); break;
    case kCloseDetailsButton:
    case kBackButton:
        overlay_ = kNoOverlay;
        update();
        break;
    case kContinueButton:
        // Without the acknowledgement the click does nothing and the card stays.
        if (!confirmChecked_)
            break;
        overlay_ = kNoOverlay;
        if (CanStartRun())
            StartCompression();
        update();
        break;
    case kDoneButton: accept(); break;
    case kOpenFileButton:
        if (openFile_)
            openFile_(outputPath_);
        accept();
        break;
    case kOpenFolderButton: platform::ShowInFolder(outputPath_); break;
    // Only raises the flag. The screen changes when the run has noticed it and
    // OnCompressionFinished arrives.
    case kProgressCancelButton: cancelRequested_.store(1); break;
    default: break;
    }
}

void PdfOptimizeDialog::reject() {
    if (runState_ == kCompressing) {
        cancelRequested_.store(1);
        return;
    }
    if (overlay_ != kNoOverlay) {
        overlay_ = kNoOverlay;
        update();
        return;
    }
    // The flag must be set before the wait, or closing would block the window until a running
    // analysis had finished by itself.
    cancelRequested_.store(1);
    JoinWorker();
    QDialog::reject();
}

// ---- Runs

void PdfOptimizeDialog::RequestCompression() {
    // Settings that remove content go through the confirmation card, whose Continue starts the
    // run. The tick is cleared each time, so an earlier consent does not carry over.
    if (settings_.DestructiveMask() != 0) {
        confirmChecked_ = false;
        overlay_ = kConfirmCard;
        UpdateEditVisibility();
        update();
        return;
    }
    if (CanStartRun())
        StartCompression();
}

void PdfOptimizeDialog::StartAnalysis() {
    analysing_ = true;
    // The user can go on changing settings during the analysis, so the ones it was given are kept
    // for the comparison in OnAnalysisFinished.
    analysedSettings_ = settings_;
    // Reset before the job starts, because from then on only the worker touches it. With -1 even a
    // first report of 0 gets through.
    lastReportedPercent_ = -1;
    percent_ = 0;
    cancelRequested_.store(0);
    StartJob(
        [this, path = sourcePath_, password = password_, settings = settings_](const BackgroundJob::Control& control) {
            PdfOptimizeResult result{};
            const int code = AuditPdfFile(path, password, settings, &result, this);
            // The result is captured by value, since the worker's local is gone by the time the
            // dialog handles the call.
            control.Post([this, code, result] { OnAnalysisFinished(code, result); });
        });
    update();
}

void PdfOptimizeDialog::StartCompression() {
    percent_ = 0;
    stage_ = 0;
    lastReportedPercent_ = -1;
    resultCode_ = kRunDone;
    errorText_.clear();
    const QString suggested = MakeCompressedOutputPath(CompressedOutputFolder(), sourceFileName_);
    if (suggested.isEmpty()) {
        // Every numbered name is taken: nothing is written over an existing file.
        outputPath_.clear();
        resultCode_ = kRunSaveFailed;
        errorText_ = LoadAppResourceText(kNoFreeName).arg(CompressedOutputFolder());
        runState_ = kFinished;
        UpdateEditVisibility();
        update();
        return;
    }
    // The user names the copy; a cancelled choice leaves the settings as they are.
    const QString chosen = chooseOutput_ ? chooseOutput_(suggested) : AskOutputPath(suggested);
    // runState_ has not been changed yet, so backing out here leaves the settings screen in place.
    if (chosen.isEmpty()) {
        update();
        return;
    }
    outputPath_ = chosen;
    cancelRequested_.store(0);
    runState_ = kCompressing;
    UpdateEditVisibility();
    // The job gets copies of path, password, output and settings, so it never reads members that
    // the dialog may change meanwhile.
    StartJob([this, path = sourcePath_, password = password_, output = outputPath_,
              settings = settings_](const BackgroundJob::Control& control) {
        const int code = OptimizePdfFile(path, password, output, settings, nullptr, this);
        control.Post([this, code] { OnCompressionFinished(code); });
    });
    update();
}

QString PdfOptimizeDialog::AskOutputPath(const QString& suggested) {
    return QFileDialog::getSaveFileName(this, LoadAppResourceText(kCompressDocument), suggested,
                                        QStringLiteral("PDF (*.pdf)"));
}

void PdfOptimizeDialog::Report(int percent) {
    // Runs on the worker. Dropping repeats keeps a run that reports often from flooding the
    // dialog's queue with equal calls.
    if (percent == lastReportedPercent_)
        return;
    lastReportedPercent_ = percent;
    control_->Post([this, percent] { OnProgress(percent); });
}

bool PdfOptimizeDialog::IsCancelled() { return cancelRequested_.load() != 0; }

void PdfOptimizeDialog::OnProgress(int percent) {
    percent = std::clamp(percent, 0, 100);
    if (percent == percent_)
        return;
    percent_ = percent;
    // The stage is the number of thresholds reached: 40 percent has passed 6 and 38 and gives 2,
    // anything below 6 gives 0, and 92 or more gives 7.
    stage_ = static_cast<int>(std::count_if(std::begin(kStageThresholds), std::end(kStageThresholds),
                                            [percent](int threshold) { return percent >= threshold; }));
    if (runState_ == kCompressing || analysing_)
        update();
}

void PdfOptimizeDialog::OnAnalysisFinished(int code, const PdfOptimizeResult& result) {
    // Comes first because it also clears jobPending_, without which CanStartRun would refuse the
    // next run. The wait is short, as posting the result is the last thing the work does.
    JoinWorker();
    analysing_ = false;
    // An estimate of settings changed while it ran would describe other settings.
    analysisValid_ = code == kRunDone && settings_ == analysedSettings_;
    analysisResult_ = analysisValid_ ? result : PdfOptimizeResult{};
    update();
}

void PdfOptimizeDialog::OnCompressionFinished(int code) {
    JoinWorker();
    resultCode_ = code;
    switch (code) {
    case kRunCancelled:
        // A cancelled run is no error: the dialog returns to its settings, ready for another try.
        runState_ = kSettingsScreen;
        percent_ = 0;
        stage_ = 0;
        break;
    case kRunDone: {
        const QFileInfo written(outputPath_);
        // The size is read from the written file itself, with 0 standing for a file that is not
        // there.
        newSize_ = written.exists() ? static_cast<uint64_t>(written.size()) : 0;
        runState_ = kFinished;
        break;
    }
    case kRunCannotOpen:
        errorText_ = LoadAppResourceText(kCannotOpen);
        runState_ = kFinished;
        break;
    case kRunNeedsPassword:
        errorText_ = LoadAppResourceText(kWrongPassword);
        runState_ = kFinished;
        break;
    case kRunOptimizerFailed:
        errorText_ = LoadAppResourceText(kOptimizerFailed);
        runState_ = kFinished;
        break;
    default:
        errorText_ = LoadAppResourceText(kSavingFailed);
        runState_ = kFinished;
        break;
    }
    UpdateEditVisibility();
    update();
}

void PdfOptimizeDialog::StartJob(BackgroundJob::Work work) {
    jobPending_ = true;
    job_.Start(this, [this, work = std::move(work)](const BackgroundJob::Control& control) {
        // Report is called from deep inside a run without a control at hand, so it finds it here.
        // The pointer is valid only while work runs and is cleared straight after.
        control_ = &control;
        work(control);
        control_ = nullptr;
    });
}

// Blocks the calling thread until the job has ended. reject and the destructor call it whether or
// not a run was started.
void PdfOptimizeDialog::JoinWorker() {
    job_.Wait();
    jobPending_ = false;
}

// ---- Painting

void PdfOptimizeDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // The corner between two scroll bars belongs to no band.
    FillRectColor(painter, rect(), OptimizerStyle::Instance().background);
    // Paints the whole dialog once for each band, clipped to the part that band shows. The clip is
    // set before the translation because it is in window coordinates, and restore undoes both for
    // the next band.
    for (const ScreenFitScroller::Band& band : fit_->Bands()) {
        painter.save();
        painter.setClipRect(band.shown);
        painter.translate(-band.offset);
        PaintAll(painter);
        painter.restore();
    }
    // The outline of the frameless window.
    StrokeRoundedRect(painter, QRectF(rect()), 0, OptimizerStyle::Instance().border);
}
