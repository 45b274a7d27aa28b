/*
 * Prints a prepared job on a background worker while a modal dialog shows how far it is. Run
 * starts the worker and enters the dialog's event loop; sheet and band reports are posted back, so
 * the worker itself touches no widget. Cancelling leaves the dialog open until the end callback
 * calls done, and Run then answers the outcome the worker stored.
 */
#include "print-mail/PrintProgressDialog.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "print-mail/PrintJob.h"
#include "print-mail/PrintTexts.h"
#include "pdsdk.h"

PrintProgressDialog::PrintProgressDialog(PrintJob& job, QPrinter& printer, QWidget* parent)
    : QDialog(parent), printJob_(job), printer_(printer) {
    setWindowTitle(QStringLiteral("Print progress"));
    auto* layout = new QVBoxLayout(this);
    text_ = new QLabel(QStringLiteral("Printing..."), this);
    bar_ = new QProgressBar(this);
    bar_->setTextVisible(false);
    cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
    layout->addWidget(text_);
    layout->addWidget(bar_);
    layout->addWidget(cancelButton_, 0, Qt::AlignRight);
    connect(cancelButton_, &QPushButton::clicked, this, &PrintProgressDialog::reject);
    setMinimumWidth(360);
}

PrintProgressDialog::~PrintProgressDialog() = default;

PrintOutcome PrintProgressDialog::Run() {
    job_.Start(
        this,
        [this](const BackgroundJob::Control& control) {
            // The job prints from a document of this thread's own: its engine context is its own too.
            PDSDK_UseOwnThreadContext();
            // Must be set before printing starts, since OnSheet and OnBand post through it.
            control_ = &control;
            outcome_ = printJob_.PrintPrepared(printer_, this, control.CancelFlag());
            control_ = nullptr;
        },
        // The job's end, however it ended, closes the dialog.
        [this](const BackgroundJob::Outcome&) { done(QDialog::Accepted); });
    exec();
    // The outcome is read only after the worker has ended.
    job_.Wait();
    return outcome_.load();
}

// Does not call QDialog::reject, which would end exec while the worker still prints.
void PrintProgressDialog::reject() {
    // Esc and Cancel only ask; the worker's end closes the dialog.
    job_.Cancel();
    cancelButton_->setEnabled(false);
    text_->setText(QStringLiteral("Cancelling..."));
}

void PrintProgressDialog::OnSheet(int sheet, int sheets) {
    // The numbers are captured by value because the posted call outlives this one.
    control_->Post([this, sheet, sheets] { ShowSheet(sheet, sheets); });
}

void PrintProgressDialog::OnBand(int band, int bands) {
    control_->Post([this, band, bands] { ShowBand(band, bands); });
}

void PrintProgressDialog::ShowSheet(int sheet, int sheets) {
    bar_->setRange(0, sheets);
    bar_->setValue(sheet + 1);
    // The fraction is cut off: sheet 2 of 8 is the third, 37.5, shown as 37.
    const int percent = static_cast<int>((sheet + 1) * 100.0 / sheets);
    QString text = print_texts::LoadTextWithDefault(print_texts::kPrintingSheet, "Printing %d of %d : %d ");
    // Each round replaces the first placeholder left, so the order of the values matters. A text
    // with fewer placeholders just drops the last values.
    for (int value : {sheet + 1, sheets, percent}) {
        const int at = text.indexOf(QLatin1String("%d"));
        if (at >= 0)
            text.replace(at, 2, QString::number(value));
    }
    text_->setText(text + QLatin1Char('%'));
}

void PrintProgressDialog::ShowBand(int band, int bands) {
    bar_->setRange(0, bands);
    bar_->setValue(band);
    // Bands count from 1, so nothing is added: band 3 of 4 shows 75%.
    text_->setText(QStringLiteral("Flattening : %1%").arg(static_cast<int>(band * 100.0 / bands)));
}
