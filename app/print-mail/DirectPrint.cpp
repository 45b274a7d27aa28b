/*
 * Prints each requested file without a print dialog, borrowing the opening, password and PDF
 * naming steps of batch printing. PrintOneFile takes a file from the read check to the printer and
 * answers with a text, and PrintFilesDirectly counts the empty answers and passes the others to
 * tell. A failure concerns its own file only, and the next one is still tried.
 */
#include "print-mail/DirectPrint.h"

#include <QFileInfo>

#include <atomic>
#include <memory>

#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "document/DocumentLoader.h"
#include "print-mail/BatchPrint.h"
#include "print-mail/PrintDialog.h"
#include "print-mail/PrintJob.h"
#include "print-mail/PrintTexts.h"
#include "print-mail/PrinterList.h"

namespace {

using print_texts::LoadTextWithDefault;

// Prints one file; the text that says why it did not print, empty when it did.
QString PrintOneFile(const QString& path, const DirectPrintRequest& request, const PrinterBackend& backend,
                     QWidget* parent) {
    // Checked before a job is made, so a file that cannot be read gets the loader's own
    // explanation instead of the general print failure text.
    const LoadedDocument::Outcome problem = CheckFileToRead(path);
    if (problem != LoadedDocument::Outcome::Loaded)
        return LoadFailureText(problem, path);
    const QString fileName = QFileInfo(path).fileName();
    const auto notPrinted = [&](const QString& reason) {
        return LoadLangString(strings::kShellPrintFailed).arg(fileName, reason);
    };
    // Only askPassword is set, since OpenJobForPrint calls no other prompt.
    BatchPrompts prompts;
    prompts.askPassword = [parent](const QString& file) { return AskFilePassword(parent, file); };
    QString error;
    const std::unique_ptr<PrintJob> job = OpenJobForPrint({path}, backend, prompts, &error);
    if (!job)
        return notPrinted(error);
    if (!job->CanPrint())
        return notPrinted(LoadTextWithDefault(print_texts::kPrintingNotAllowed, "printing not allowed"));
    if (!request.printer.isEmpty()) {
        // The printer's name in any letter case.
        const QString printer = job->Printers().MatchName(request.printer);
        // An unknown printer is refused rather than replaced by the default, and the message
        // repeats the name as it was requested.
        if (!job->Printers().Contains(printer))
            return LoadLangString(strings::kPrinterNotFound).arg(request.printer);
        job->SetPrinterName(printer);
    }
    if (PrinterList::IsPdfFilePrinter(job->PrinterName())) {
        // Decided after the printer is set, as only the PDF printer needs a file. Without a port,
        // the default path supplies just the folder and BatchPdfFile finds a free name there; a
        // relative port is resolved against the current directory.
        job->SetPdfFile(request.port.isEmpty() ? BatchPdfFile(DefaultPdfFile(job->Title()), job->Title())
                                               : QFileInfo(request.port).absoluteFilePath());
    }
    const std::atomic<bool> cancel{false};
    QString printError;
    if (job->PrintNow(nullptr, cancel, &printError) != PrintOutcome::Printed)
        return notPrinted(LoadTextWithDefault(print_texts::kPrintFailed, "print failed"));
    // Empty stands for success, so every failing path above has to return some text.
    return {};
}

}  // namespace

int PrintFilesDirectly(const DirectPrintRequest& request, const PrinterBackend& backend, QWidget* parent,
                       const std::function<void(const QString& text)>& tell) {
    int printed = 0;
    for (const QString& path : request.files) {
        const QString problem = PrintOneFile(path, request, backend, parent);
        if (problem.isEmpty())
            ++printed;
        else
            tell(problem);
    }
    return printed;
}
