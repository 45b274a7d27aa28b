/*
 * Prints a prepared job on a std::thread of its own behind a modal dialog. The worker's reports
 * reach the dialog as queued calls, and the queued call from OnDone ends the event loop that Run
 * waits in. The flag cancel_ is shared: the dialog sets it, the print call receives it, and the
 * progress displays check it.
 */
#include "print-mail/PrintProgressDlg.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "print-mail/PrintJob.h"
#include "print-mail/PrintTexts.h"
#include "pdsdk.h"

PrintProgressDlg::PrintProgressDlg(PrintJob& job, QPrinter& printer, QWidget* parent)
    : QDialog(parent), job_(job), printer_(printer) {
    setWindowTitle(QStringLiteral("Print progress"));
    auto* layout = new QVBoxLayout(this);
    text_ = new QLabel(QStringLiteral("Printing..."), this);
    bar_ = new QProgressBar(this);
    bar_->setTextVisible(false);
    cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
    layout->addWidget(text_);
    layout->addWidget(bar_);
    layout->addWidget(cancelButton_, 0, Qt::AlignRight);
    connect(cancelButton_, &QPushButton::clicked, this, &PrintProgressDlg::reject);
    setMinimumWidth(360);
}

// Destroying a std::thread that is still joinable terminates the program. After a completed Run
// the thread is already joined and nothing waits here.
PrintProgressDlg::~PrintProgressDlg() {
    cancel_ = true;
    if (worker_.joinable())
        worker_.join();
}

PrintOutcome PrintProgressDlg::Run() {
    worker_ = std::thread([this] {
        // The job prints from a document of this thread's own: its engine context is its own too.
        PDSDK_UseOwnThreadContext();
        // The sink's last call, OnDone, closes the dialog.
        outcome_ = job_.PrintPrepared(printer_, this, cancel_);
    });
    // Queued calls posted before this loop starts stay in the queue, so even a very short print
    // closes the dialog.
    exec();
    // OnDone is posted before PrintPrepared returns, so the loop can end before outcome_ is
    // stored; the join makes the read below see the result.
    worker_.join();
    return outcome_.load();
}

// Leaves out QDialog::reject, because closing here would end exec before the print has stopped.
void PrintProgressDlg::reject() {
    // Esc and Cancel only ask; the worker's end closes the dialog.
    cancel_ = true;
    cancelButton_->setEnabled(false);
    text_->setText(QStringLiteral("Cancelling..."));
}

void PrintProgressDlg::OnSheet(int sheet, int sheets) {
    QMetaObject::invokeMethod(this, [this, sheet, sheets] { ShowSheet(sheet, sheets); }, Qt::QueuedConnection);
}

void PrintProgressDlg::OnBand(int band, int bands) {
    QMetaObject::invokeMethod(this, [this, band, bands] { ShowBand(band, bands); }, Qt::QueuedConnection);
}

void PrintProgressDlg::OnDone() {
    // Queued calls to one object run in posting order, so earlier progress is shown before the
    // dialog closes.
    QMetaObject::invokeMethod(this, [this] { done(QDialog::Accepted); }, Qt::QueuedConnection);
}

void PrintProgressDlg::ShowSheet(int sheet, int sheets) {
    // Reports queued before the cancel still arrive and would overwrite the "Cancelling..." text.
    if (cancel_)
        return;
    bar_->setRange(0, sheets);
    bar_->setValue(sheet + 1);
    // The sheet index is 0-based: index 0 of 3 gives 33.
    const int percent = static_cast<int>((sheet + 1) * 100.0 / sheets);
    QString text = print_texts::LoadTextWithDefault(print_texts::kPrintingSheet, "Printing %d of %d : %d ");
    // Fills the placeholders from left to right, so the values must stand in the text's order.
    for (int value : {sheet + 1, sheets, percent}) {
        const int at = text.indexOf(QLatin1String("%d"));
        if (at >= 0)
            text.replace(at, 2, QString::number(value));
    }
    text_->setText(text + QLatin1Char('%'));
}

void PrintProgressDlg::ShowBand(int band, int bands) {
    if (cancel_)
        return;
    bar_->setRange(0, bands);
    bar_->setValue(band);
    // The 1 after the first percent sign marks the place for the number; the last sign is printed.
    text_->setText(QStringLiteral("Flattening : %1%").arg(static_cast<int>(band * 100.0 / bands)));
}
