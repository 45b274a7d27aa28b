// PrintProgressDialog: prints a prepared job on a worker thread while it shows the sheets and
// bands done. Cancel asks the worker to stop; the dialog stays until the worker has ended
// the printer's job, and reports what really happened.
#pragma once

#include <QDialog>

#include <atomic>

#include "base/jobs/BackgroundJob.h"
#include "print-mail/PrintOutput.h"
#include "print-mail/PrintProgressSink.h"

class PrintJob;
class QLabel;
class QPrinter;
class QProgressBar;
class QPushButton;

class PrintProgressDialog : public QDialog, private PrintProgressSink {
    Q_OBJECT
public:
    // The job must be prepared for the printer; both outlive the dialog.
    // The name of the printing thread, as the system lists it.
    static constexpr char kThreadName[] = "print-run";

    PrintProgressDialog(PrintJob& job, QPrinter& printer, QWidget* parent = nullptr);
    ~PrintProgressDialog() override;

    // Shows the dialog modally while the worker prints; answers the worker's outcome.
    PrintOutcome Run();

protected:
    void reject() override;

private:
    // On the worker thread: each posts to the dialog.
    void OnSheet(int sheet, int sheets) override;
    void OnBand(int band, int bands) override;

    void ShowSheet(int sheet, int sheets);
    void ShowBand(int band, int bands);

    PrintJob& printJob_;
    QPrinter& printer_;
    std::atomic<PrintOutcome> outcome_{PrintOutcome::Failed};
    // The run's control, set on the worker while it prints.
    const BackgroundJob::Control* control_ = nullptr;
    QLabel* text_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    // Last, so that it goes first: destroying the dialog stops the print and waits for it.
    BackgroundJob job_{kThreadName};
};
