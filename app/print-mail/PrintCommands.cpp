/*
 * Takes a print job from the user's choices to paper or file. PrintFromView builds the job,
 * RunPrintJob shows the dialog on it, and PrintAcceptedJob prints it in one or two passes. Each
 * pass has its own QPrinter and goes through Prepare, the progress dialog and Finish. The job's
 * settings are the shared state: the dialog fills them, and the passes change only the sheet side
 * in them.
 */
#include "print-mail/PrintCommands.h"

#include <QDir>
#include <QPrinter>
#include <QPushButton>

#include <memory>

#include "dialogs/PromptDialog.h"
#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "platform/print/PrinterBackend.h"
#include "print-mail/PrintDialog.h"
#include "print-mail/PrintJob.h"
#include "print-mail/PrintProgressDialog.h"
#include "print-mail/PrintTexts.h"
#include "print-mail/PrinterList.h"
#include "view/PrintSource.h"

void PrintMessage(QWidget* parent, const QString& text) { PromptDialog::ShowNotice(QString(), text, parent); }

int RunPrintJob(PrintJob& job, QWidget* parent) {
    if (!job.CanPrint()) {
        PrintMessage(
            parent,
            print_texts::LoadTextWithDefault(
                print_texts::kProtectedDocument,
                "This document is protected. Please reopen it with the permission password to enable editing."));
        return -1;
    }
    PrintDialog dialog(job, parent);
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    const int printed = PrintAcceptedJob(
        job, parent, [parent](const QString& prompt) { return PromptDialog::Ask(QString(), prompt, parent); });
    // Only a complete success is announced; for a job on a printer the text is empty and nothing
    // is shown.
    if (const QString written = PrintedFileText(job); printed == 1 && !written.isEmpty()) {
        // Told without holding the caller: the file is already written.
        auto* told = new PromptDialog(QString(), written, parent);
        told->CancelButton()->hide();
        // The notice outlives this function and no pointer to it is kept, so it deletes itself on
        // closing.
        told->setAttribute(Qt::WA_DeleteOnClose);
        told->open();
    }
    return printed;
}

QString PrintedFileText(const PrintJob& job) {
    if (!PrinterList::IsPdfFilePrinter(job.PrinterName()) || job.PdfFile().isEmpty())
        return {};
    return LoadLangString(strings::kPrintedToFile).arg(QDir::toNativeSeparators(job.PdfFile()));
}

namespace {

// One pass over the prepared job: its sheets of the settings' side.
PrintOutcome PrintPass(PrintJob& job, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    QString error;
    if (!job.Prepare(printer, &error)) {
        PrintMessage(parent, error);
        return PrintOutcome::Failed;
    }
    PrintOutcome outcome = PrintProgressDialog(job, printer, parent).Run();
    // Finish runs whatever the outcome was, but its failure changes only Printed, so a cancelled
    // pass is still reported as cancelled.
    if (!job.Finish(outcome) && outcome == PrintOutcome::Printed)
        outcome = PrintOutcome::Failed;
    return outcome;
}

QString TurnStackPrompt(DuplexMode flip) {
    const QString edge = flip == DuplexMode::ShortEdge
                             ? print_texts::LoadTextWithDefault(print_texts::kShortEdge, "short edge")
                             : print_texts::LoadTextWithDefault(print_texts::kLongEdge, "long edge");
    QString prompt = print_texts::LoadTextWithDefault(
        print_texts::kTurnTheStack,
        "Side 1 is done.\nFlip the paper (%s) and put it back, then click OK to print side 2. Cancel stops after "
        "side 1.");
    // The edge is put in by replacement after loading, so the wording around "%s" is free to
    // change.
    return prompt.replace(QStringLiteral("%s"), edge);
}

}  // namespace

int PrintAcceptedJob(PrintJob& job, QWidget* parent, const TurnStackQuestion& turnStack) {
    PrintSettings& settings = job.Settings();
    settings.sheetSide = kAllSheets;
    QPrinter layoutPrinter(QPrinter::HighResolution);
    // This printer serves the layout only. PrintsBothSidesByHand is asked once the layout has
    // succeeded; after a failed layout the job takes the one-pass way.
    const bool byHand = job.LayOut(layoutPrinter) && job.PrintsBothSidesByHand();
    PrintOutcome outcome = PrintOutcome::Printed;
    if (byHand) {
        settings.sheetSide = kFrontSides;
        outcome = PrintPass(job, parent);
        const DuplexMode flip = settings.bothSidesByHand == 3 ? DuplexMode::ShortEdge : DuplexMode::LongEdge;
        // Declining the question leaves the outcome at Printed, so front sides alone still answer
        // 1. A cancelled or failed first pass never gets to the question.
        if (outcome == PrintOutcome::Printed && turnStack(TurnStackPrompt(flip))) {
            settings.sheetSide = kBackSides;
            outcome = PrintPass(job, parent);
        }
        // The settings belong to the job and outlive this call, so the side goes back to all
        // sheets whichever way the passes ended.
        settings.sheetSide = kAllSheets;
    } else {
        outcome = PrintPass(job, parent);
    }
    switch (outcome) {
    case PrintOutcome::Printed: return 1;
    case PrintOutcome::Cancelled: return 0;
    case PrintOutcome::Failed: break;
    }
    PrintMessage(parent, QStringLiteral("The document could not be printed."));
    return -1;
}

void PrintFromView(QWidget* parent, const PrintSource& source) {
    // Declared before the job, which is given a reference to it, so the job is destroyed first.
    const std::unique_ptr<PrinterBackend> backend = NewSystemPrinterBackend();
    std::unique_ptr<PrintJob> job = PrintJob::ForSource(source, *backend);
    if (!job) {
        PrintMessage(parent, QStringLiteral("The document could not be prepared for printing."));
        return;
    }
    RunPrintJob(*job, parent);
}
