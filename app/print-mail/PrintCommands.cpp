#include "print-mail/PrintCommands.h"

#include <QMessageBox>
#include <QPrinter>

#include <memory>

#include "platform/print/PrinterBackend.h"
#include "print-mail/PrintDlg.h"
#include "print-mail/PrintJob.h"
#include "print-mail/PrintProgressDlg.h"
#include "print-mail/PrintTexts.h"
#include "view/PrintSource.h"

void PrintMessage(QWidget* parent, const QString& text) { QMessageBox::warning(parent, QString(), text); }

int RunPrintJob(PrintJob& job, QWidget* parent) {
    if (!job.CanPrint()) {
        PrintMessage(parent, print_texts::LoadTextWithDefault(
                                 print_texts::kProtectedDocument,
                                 "This document is protected. Please reopen it with the permission password to enable editing."));
        return -1;
    }
    PrintDlg dialog(job, parent);
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    QPrinter printer(QPrinter::HighResolution);
    QString error;
    if (!job.Prepare(printer, &error)) {
        PrintMessage(parent, error);
        return -1;
    }
    PrintOutcome outcome = PrintProgressDlg(job, printer, parent).Run();
    if (!job.Finish(outcome) && outcome == PrintOutcome::Printed)
        outcome = PrintOutcome::Failed;
    switch (outcome) {
    case PrintOutcome::Printed: return 1;
    case PrintOutcome::Cancelled: return 0;
    case PrintOutcome::Failed: break;
    }
    PrintMessage(parent, QStringLiteral("The document could not be printed."));
    return -1;
}

void PrintFromView(QWidget* parent, const PrintSource& source) {
    const std::unique_ptr<PrinterBackend> backend = NewSystemPrinterBackend();
    std::unique_ptr<PrintJob> job = PrintJob::ForSource(source, *backend);
    if (!job) {
        PrintMessage(parent, QStringLiteral("The document could not be prepared for printing."));
        return;
    }
    RunPrintJob(*job, parent);
}
