/*
 * Runs one cloud conversion on a background job and shows its progress in a window of fixed size.
 * The first show starts the worker, whose reports are posted to the dialog's thread, where the
 * handlers update the widgets and the stored result. Both threads share the cancel signal, which
 * the worker's exchanges watch. Closing or destroying the dialog sets that signal and waits for
 * the worker, because the worker uses the dialog's members by reference.
 */
#include "cloud/convert/OcrProgressDialog.h"

#include <QPushButton>

#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "cloud/HttpRequest.h"
#include "cloud/IConvertService.h"
#include "cloud/convert/ConversionKinds.h"
#include "dialogs/PromptDialog.h"
#include "platform/shell/FileManager.h"
#include "ui/kit/DialogLabel.h"
#include "ui/kit/ProgressBar.h"
#include "ui/kit/PushButton.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 190;
constexpr int kMargin = 24;
constexpr int kTextHeight = 22;
constexpr int kPercentWidth = 60;
constexpr int kBarHeight = 10;
constexpr int kButtonWidth = 110;
constexpr int kButtonHeight = 30;

}  // namespace

// Hands what the worker reports to the dialog's thread, through the job: a call that arrives
// after the dialog was closed is dropped there.
class OcrProgressDialog::WorkerEvents : public convert::ConversionEvents {
public:
    // The control is kept by reference, so this object may live no longer than the job function
    // that received it; showEvent creates it on that function's stack.
    WorkerEvents(OcrProgressDialog* dialog, const BackgroundJob::Control& control)
        : dialog_(dialog), control_(control) {}
    void StageChanged(convert::ConversionStage stage) override {
        // The dialog pointer is captured instead of this, as the posted call may run after the
        // worker's function has returned and this object is gone.
        control_.Post([dialog = dialog_, stage] { dialog->OnStage(stage); });
    }
    void ProgressChanged(int position) override {
        control_.Post([dialog = dialog_, position] { dialog->OnProgress(position); });
    }
    void Finished(const convert::ConversionOutcome& outcome) override {
        // The outcome is copied into the call, since the reference need not be valid by the time
        // the dialog's thread runs it.
        control_.Post([dialog = dialog_, outcome] { dialog->OnFinished(outcome); });
    }

private:
    OcrProgressDialog* dialog_;
    const BackgroundJob::Control& control_;
};

OcrProgressDialog::OcrProgressDialog(IConvertService* service, int kind, const QString& sourcePath,
                                     const QString& password, QWidget* parent)
    : SkinnedDialog(parent), service_(service) {
    // The worker reads the request by reference and without a lock, so it has to be complete
    // before the first show and stay unchanged while the job runs.
    request_.kind = kind;
    request_.sourcePath = sourcePath;
    request_.password = password;
    const QString title = convert::ConversionTitle(kind);
    setWindowTitle(title.isEmpty() ? LoadLangString(strings::kConversionDialogTitle) : title);
    setFixedSize(kWidth, kHeight);

    // The inner width is 540 - 48 = 492: the status takes 432 of it and the percentage the last
    // 60, ending at the right margin.
    const int inner = kWidth - 2 * kMargin;
    int top = kCaptionHeight + 16;
    status_ = AddPaintedText(LoadLangString(strings::kConversionAnalyzing), DialogLabel::Look::Label,
                             QRect(kMargin, top, inner - kPercentWidth, kTextHeight));
    percent_ = AddPaintedText(QStringLiteral("0%"), DialogLabel::Look::Label,
                              QRect(kWidth - kMargin - kPercentWidth, top, kPercentWidth, kTextHeight));
    percent_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    top += kTextHeight + 8;
    bar_ = new ProgressBar(this);
    bar_->SetRange32(0, 100);
    bar_->setGeometry(kMargin, top, inner, kBarHeight);

    openFolder_ = new PushButton(LoadLangString(strings::kOpenFolder), this);
    cancel_ = new PushButton(LoadLangString(strings::kCancel), this);
    ApplyDialogButtonColors(openFolder_, cancel_);
    openFolder_->setGeometry(kWidth - kMargin - kButtonWidth, kHeight - kButtonHeight - 18, kButtonWidth,
                             kButtonHeight);
    cancel_->setGeometry(openFolder_->x() - kButtonWidth - 12, openFolder_->y(), kButtonWidth, kButtonHeight);
    openFolder_->setEnabled(false);
    // reject ends in done, so Cancel stops the worker the same way as any other close.
    connect(cancel_, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(openFolder_, &QAbstractButton::clicked, this, &OcrProgressDialog::OnOpenFolder);
}

// A dialog destroyed without passing through done still has a worker that must end before the
// members go.
OcrProgressDialog::~OcrProgressDialog() { StopWorker(); }

// isVisible also depends on the window, so the text is empty after the conversion has finished and
// while the dialog itself is not shown.
QString OcrProgressDialog::StatusText() const { return status_->isVisible() ? status_->text() : QString(); }

QString OcrProgressDialog::PercentText() const { return percent_->text(); }

void OcrProgressDialog::showEvent(QShowEvent* event) {
    SkinnedDialog::showEvent(event);
    // Show events can come again, for instance after a hide, and a closed dialog has its cancel
    // signal set; in neither case may the job start again.
    if (started_ || cancelSignal_.IsSet() || finished_)
        return;
    started_ = true;
    job_.Start(this, [this](const BackgroundJob::Control& control) {
        // Every exchange of the job, a poll included, ends as soon as the user cancels.
        const cloud::ThreadAbortScope abortOnCancel([this] { return cancelSignal_.IsSet(); });
        WorkerEvents events(this, control);
        convert::RunCloudConversion(service_, request_, cancelSignal_, events);
    });
}

void OcrProgressDialog::StopWorker() {
    // The signal goes first: waiting without it would block the dialog's thread until the
    // conversion ended by itself.
    cancelSignal_.Set();
    job_.Cancel();
    job_.Wait();
}

void OcrProgressDialog::done(int result) {
    // The transfer stops at once; the worker is gone before the dialog closes.
    StopWorker();
    SkinnedDialog::done(result);
}

void OcrProgressDialog::OnStage(convert::ConversionStage stage) {
    stage_ = stage;
    switch (stage) {
    case convert::ConversionStage::kUpload: status_->setText(LoadLangString(strings::kConversionAnalyzing)); break;
    case convert::ConversionStage::kConverting: status_->setText(LoadLangString(strings::kConversionConverting)); break;
    case convert::ConversionStage::kDownload: status_->setText(LoadLangString(strings::kConversionSaving)); break;
    // Leaves the text alone; the constructor has already set the analyzing line.
    case convert::ConversionStage::kPreparing: break;
    }
}

void OcrProgressDialog::OnProgress(int position) {
    bar_->SetPos(position);
    // The number is read back from the bar, so the label and the bar agree even if the bar
    // adjusted the position.
    percent_->setText(QStringLiteral("%1%").arg(bar_->GetPos()));
}

void OcrProgressDialog::OnFinished(const convert::ConversionOutcome& outcome) {
    finished_ = true;
    outputPath_ = outcome.outputPath;
    // Enabled after a failure too, because OnOpenFolder then falls back to the source file.
    openFolder_->setEnabled(true);
    status_->hide();
    if (!outcome.errorText.isEmpty()) {
        auto* box = new PromptDialog(windowTitle(), outcome.errorText, this);
        box->CancelButton()->hide();
        box->setAttribute(Qt::WA_DeleteOnClose);
        // open returns at once, unlike exec, so this handler finishes while the message is still
        // showing; the box deletes itself when closed.
        box->open();
    }
}

void OcrProgressDialog::OnOpenFolder() {
    // Without a result the file manager shows the source's folder.
    platform::ShowInFolder(outputPath_.isEmpty() ? request_.sourcePath : outputPath_);
    accept();
}
