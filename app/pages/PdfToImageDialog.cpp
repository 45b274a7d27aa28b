/*
 * Ties the run of an image exporter to the life of a dialog. The first show starts the export, its
 * progress calls move the bar and the label, and its finish call accepts the dialog. Cancelling or
 * destroying the dialog stops the export.
 */
#include "pages/PdfToImageDialog.h"

#include <QLabel>

#include <utility>

#include "base/lang/Localize.h"
#include "ui/kit/ProgressBar.h"
#include "ui/kit/PushButton.h"

namespace {

constexpr int kWidth = 420;
constexpr int kHeight = 170;
constexpr int kMargin = 24;
constexpr int kBarHeight = 14;
constexpr int kPercentWidth = 48;
constexpr int kButtonWidth = 96;
constexpr int kButtonHeight = 30;
constexpr int kCancelId = 2;
constexpr int kBarId = 1022;
constexpr int kPercentId = 1803;

}  // namespace

PdfToImageDialog::PdfToImageDialog(EngineDocumentHandle document, const QString& folder, const QString& documentName,
                                   ImageFormat format, QWidget* parent)
    : SkinnedDialog(parent), exporter_(std::move(document), folder, documentName, format) {
    setWindowTitle(QStringLiteral("PDF To Image"));
    setFixedSize(kWidth, kHeight);
    const int top = kCaptionHeight + 20;
    bar_ = new ProgressBar(this);
    SetControlId(bar_, kBarId);
    // The bar is 420 - 48 - 48 - 8 = 316 wide and ends at x 340, 8 short of the percent label at
    // 348.
    bar_->setGeometry(kMargin, top, kWidth - 2 * kMargin - kPercentWidth - 8, kBarHeight);
    bar_->SetRange32(0, 100);
    percent_ = new QLabel(QStringLiteral("0%"), this);
    SetControlId(percent_, kPercentId);
    percent_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    percent_->setGeometry(kWidth - kMargin - kPercentWidth, top - 4, kPercentWidth, kBarHeight + 8);
    cancel_ = new PushButton(QStringLiteral("Cancel"), this);
    SetControlId(cancel_, kCancelId);
    cancel_->setGeometry(kWidth - kMargin - kButtonWidth, kHeight - kButtonHeight - 18, kButtonWidth, kButtonHeight);
    connect(cancel_, &QAbstractButton::clicked, this, &PdfToImageDialog::reject);
    ApplyDialogButtonColors(nullptr, cancel_);
    LocalizeDialog(this, kDialogId);
}

// Stops the export while the widgets and members its callbacks use still exist.
PdfToImageDialog::~PdfToImageDialog() { exporter_.Stop(); }

void PdfToImageDialog::showEvent(QShowEvent* event) {
    SkinnedDialog::showEvent(event);
    if (started_)
        return;
    // A dialog that is hidden and shown again gets another show event; the flag keeps that from
    // starting a second export.
    started_ = true;
    // The worker's calls come back to this thread queued, so the worker never waits on it.
    exporter_.Start(
        this, [this](int done, int total) { ShowProgress(done, total); },
        [this] {
            // The visibility test keeps a finish call that arrives after the dialog was closed
            // from turning a Cancel into an accept.
            exporter_.Stop();
            if (isVisible())
                accept();
        });
}

void PdfToImageDialog::ShowProgress(int done, int total) {
    // Integer division rounds down, so 3 of 8 shows 37. A total of 0 shows 100 and avoids dividing
    // by zero.
    const int percent = total > 0 ? done * 100 / total : 100;
    bar_->SetPos(percent);
    percent_->setText(QStringLiteral("%1%").arg(percent));
}

void PdfToImageDialog::reject() {
    exporter_.Stop();
    SkinnedDialog::reject();
}
