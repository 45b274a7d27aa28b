/*
 * Prints a list of files with choices made once. Each entry becomes a PrintJob through
 * OpenJobForPrint; the first that opens goes to runFirst, and its settings, page list, printer and
 * PDF path are then kept and applied to the entries after it. Failures add lines to a shared
 * report and do not stop the loop, whereas a first job that does not print, or a cancel between
 * files, does. WithDefaults fills in the prompts a caller left unset, so the same loop serves open
 * documents, chosen files and callers with their own prompts.
 */
#include "print-mail/BatchPrint.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>

#include <memory>

#include "pdsdk_types.h"
#include "platform/print/PrinterBackend.h"
#include "print-mail/PrintCommands.h"
#include "print-mail/PrintJob.h"
#include "print-mail/PrintTexts.h"
#include "security/UnlockPasswordDialog.h"
#include "security/UnlockPromptLoop.h"
#include "view/PrintSource.h"

namespace {

using print_texts::LoadTextWithDefault;

QString SplitFileName(const QString& path) {
    // lastIndexOf gives -1 for a missing separator, so the larger value is the last separator of
    // either kind. A path mixing both, such as C:\docs/a.pdf, gives a.pdf; a bare name comes back
    // whole.
    const int slash = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return slash < 0 ? path : path.mid(slash + 1);
}

void ReportLine(QStringList* report, const QString& path, const QString& reason) {
    report->append(QStringLiteral("%1: %2").arg(SplitFileName(path), reason));
}

}  // namespace

std::unique_ptr<PrintJob> OpenJobForPrint(const BatchFile& file, const PrinterBackend& backend,
                                          const BatchPrompts& prompts, QString* error) {
    // An open document needs no loading, so it skips the password and page count steps below.
    if (file.source) {
        std::unique_ptr<PrintJob> job = PrintJob::ForSource(*file.source, backend);
        if (!job)
            *error = LoadTextWithDefault(print_texts::kCannotOpen, "cannot open");
        return job;
    }
    const std::filesystem::path path(file.path.toStdU16String());
    // Preset to a failure, so a null job without a more exact result is reported as one that
    // cannot be opened.
    int result = kLoadCannotOpen;
    std::unique_ptr<PrintJob> job = PrintJob::ForFile(path, {}, backend, &result);
    // The first attempt is made without a password; the user is asked only when the loader says
    // one is needed and a prompt is there to ask with.
    if (!job && result == kLoadPassword && prompts.askPassword) {
        const PasswordAsker ask = [&](int) -> std::optional<QByteArray> {
            std::optional<std::string> password = prompts.askPassword(file.path);
            if (!password)
                return std::nullopt;
            QByteArray utf8 = QByteArray::fromStdString(*password);
            // Overwritten only after its bytes have been copied into utf8, which is what the loop
            // goes on to use.
            std::fill(password->begin(), password->end(), '\0');
            return utf8;
        };
        // Each attempt loads the file anew and leaves a success in job, captured by reference. The
        // code it returns tells the loop how the attempt went, and the loop's own result picks the
        // report text if job is still null.
        result = RunUnlockPromptLoop(ask, [&](const QByteArray& utf8) {
            int loaded = kLoadCannotOpen;
            job = PrintJob::ForFile(path, utf8.toStdString(), backend, &loaded);
            return job ? kLoadSuccess : loaded;
        });
    }
    if (!job) {
        *error = result == kLoadPassword ? LoadTextWithDefault(print_texts::kNeedPassword, "need password")
                                         : LoadTextWithDefault(print_texts::kCannotOpen, "cannot open");
        return nullptr;
    }
    if (job->Document().PageCount() <= 0) {
        *error = LoadTextWithDefault(print_texts::kNoPage, "no page");
        return nullptr;
    }
    return job;
}

QString BatchPdfFile(const QString& firstOutput, const QString& title) {
    const QDir folder = QFileInfo(firstOutput).absoluteDir();
    // completeBaseName drops only the last suffix: report.v2.pdf becomes "report.v2 (printed)".
    const QString base = QFileInfo(title).completeBaseName() + QStringLiteral(" (printed)");
    QString candidate = folder.filePath(base + QStringLiteral(".pdf"));
    // Numbering starts at 2 because the plain name counts as the first: "a (printed).pdf", then "a
    // (printed) 2.pdf", "a (printed) 3.pdf". The name is not reserved, so it should be asked for
    // just before printing; files with equal titles then differ once the earlier one is on disk.
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = folder.filePath(QStringLiteral("%1 %2.pdf").arg(base).arg(n));
    return candidate;
}

std::optional<std::string> AskFilePassword(QWidget* parent, const QString& path) {
    UnlockPasswordDialog prompt(parent);
    prompt.SetPromptInfo(path, SplitFileName(path));
    std::optional<QByteArray> typed = prompt.Ask();
    if (!typed)
        return std::nullopt;
    // The copy has to be made before the fill, or the caller would receive zeros.
    std::string password = typed->toStdString();
    typed->fill('\0');
    return password;
}

namespace {

// The first job's choices for a later file. The layout (handling, grid, scale, overlap)
// goes along too, so a later file is laid out as the first was.
void ApplyBatchSettings(PrintJob& job, const PrintSettings& first, const std::vector<int>& pageIndexes,
                        bool usePageList) {
    PrintSettings& settings = job.Settings();
    // CopyFrom comes first, and the layout fields are then set one by one on top of it. The same
    // sequence is used when the first job's settings are saved in BatchPrintFiles; a layout field
    // added to one place belongs in the other too.
    settings.CopyFrom(first);
    settings.handling = first.handling;
    settings.gridOn = first.gridOn;
    settings.scale = first.scale;
    settings.overlap = first.overlap;
    settings.sizeMode = first.sizeMode;
    if (usePageList) {
        // The explicit page list replaces the range, so the odd/even and reverse choices just
        // copied are cleared before it is set and do not act on it again.
        settings.oddEven = 0;
        settings.reverse = 0;
        job.SetPageIndexes(pageIndexes);
    } else if (first.rangeKind == kRangeCurrentPage) {
        // This means the later job's own current page, not the page number of the first file.
        job.SelectCurrentPage();
    } else {
        job.SelectAllPages();
    }
}

// Only unset prompts are filled in. The default progress function keeps a reference to window, so
// the caller's pointer must outlive the returned prompts.
BatchPrompts WithDefaults(QWidget* parent, BatchPrompts prompts, std::unique_ptr<QProgressDialog>& window, int count) {
    if (!prompts.runFirst)
        prompts.runFirst = [parent](PrintJob& job) { return RunPrintJob(job, parent); };
    if (!prompts.askPassword)
        prompts.askPassword = [parent](const QString& path) { return AskFilePassword(parent, path); };
    if (!prompts.progress) {
        // The window is made on the first call, so a batch that ends with its first file never
        // shows one. Positions are indexes into the files: for 5 files the range is 0 to 4.
        prompts.progress = [parent, &window, count](int position, int) {
            if (!window) {
                window =
                    std::make_unique<QProgressDialog>(LoadTextWithDefault(print_texts::kPrintingSheet, "Printing..."),
                                                      QStringLiteral("Cancel"), 0, std::max(0, count - 1), parent);
                window->setWindowTitle(QStringLiteral("Progress"));
                window->setWindowModality(Qt::WindowModal);
                window->setMinimumDuration(0);
            }
            // With a modal dialog setValue also processes pending events, which lets a click on
            // Cancel arrive before the next line reads it.
            window->setValue(position);
            return !window->wasCanceled();
        };
    }
    if (!prompts.showReport)
        prompts.showReport = [parent](const QString& title, const QString& text) {
            QMessageBox::information(parent, title, text);
        };
    return prompts;
}

}  // namespace

QStringList TakeBatchFiles(const QStringList& chosen, QStringList* report) {
    if (chosen.size() <= kBatchFileLimit)
        return chosen;
    // With 250 files chosen, 200 are kept and the line speaks of 50. This line makes the report
    // non-empty, so the closing report appears even if all 200 print.
    report->append(QStringLiteral("(%1 files after the first %2 were not printed)")
                       .arg(chosen.size() - kBatchFileLimit)
                       .arg(kBatchFileLimit));
    return chosen.mid(0, kBatchFileLimit);
}

int BatchPrintFiles(QWidget* parent, const std::vector<BatchFile>& files, const PrinterBackend& backend,
                    QStringList* report, BatchPrompts givenPrompts) {
    if (files.empty())
        return 0;
    // Declared before prompts, whose default progress function refers to it, and therefore
    // destroyed after them.
    std::unique_ptr<QProgressDialog> progressWindow;
    const int count = static_cast<int>(files.size());
    const BatchPrompts prompts = WithDefaults(parent, std::move(givenPrompts), progressWindow, count);

    PrintSettings first;
    std::vector<int> pageIndexes;
    bool usePageList = false;
    QString printerName;
    QString firstPdf;
    int printed = 0;
    // files.size() stands for "no first job yet"; it ends the search loop as soon as a real
    // position replaces it.
    size_t firstPosition = files.size();
    for (size_t i = 0; i < files.size() && firstPosition == files.size(); ++i) {
        QString error;
        std::unique_ptr<PrintJob> job = OpenJobForPrint(files[i], backend, prompts, &error);
        if (!job) {
            ReportLine(report, files[i].path, error);
            continue;
        }
        // Whatever the first job's answer, no later file is tried when it did not print.
        if (prompts.runFirst(*job) != 1)
            return 0;
        // Copied out because the job is destroyed at the end of this pass, while later files still
        // need its choices.
        first.CopyFrom(job->Settings());
        first.handling = job->Settings().handling;
        first.gridOn = job->Settings().gridOn;
        first.scale = job->Settings().scale;
        first.overlap = job->Settings().overlap;
        first.sizeMode = job->Settings().sizeMode;
        // Only a custom range is carried over as page numbers; for other ranges each later file
        // works out its own pages.
        usePageList = first.rangeKind == kRangeCustom;
        // The pages as chosen, before the layout imposed them.
        for (const PrintPageEntry& entry : job->ChosenPages())
            pageIndexes.push_back(entry.pageIndex);
        printerName = job->PrinterName();
        firstPdf = job->PdfFile();
        printed = 1;
        firstPosition = i;
    }
    // No file could be opened, so the report with their reasons is all there is to show.
    if (firstPosition == files.size()) {
        if (!report->isEmpty())
            prompts.showReport(LoadTextWithDefault(print_texts::kBatchPrintTitle, "Batch print"),
                               report->join(QStringLiteral("\r\n")));
        return 0;
    }

    for (size_t i = firstPosition + 1; i < files.size(); ++i) {
        // Asked before the file is opened, so a cancel leaves this file and those after it
        // untouched.
        if (!prompts.progress(static_cast<int>(i), count)) {
            report->append(LoadTextWithDefault(print_texts::kRemainingSkipped, "(remaining files skipped: cancelled)"));
            break;
        }
        QString error;
        std::unique_ptr<PrintJob> job = OpenJobForPrint(files[i], backend, prompts, &error);
        if (!job) {
            ReportLine(report, files[i].path, error);
            continue;
        }
        if (!job->CanPrint()) {
            ReportLine(report, files[i].path,
                       LoadTextWithDefault(print_texts::kPrintingNotAllowed, "printing not allowed"));
            continue;
        }
        ApplyBatchSettings(*job, first, pageIndexes, usePageList);
        job->SetPrinterName(printerName);
        // Each file gets its own output beside the first one's; reusing firstPdf itself would aim
        // them all at one file.
        if (PrinterList::IsPdfFilePrinter(printerName))
            job->SetPdfFile(BatchPdfFile(firstPdf, job->Title()));
        // The flag stays false, so a job under way is not stopped through it; cancelling takes
        // effect between files.
        const std::atomic<bool> cancel{false};
        QString printError;
        if (job->PrintNow(nullptr, cancel, &printError) == PrintOutcome::Printed)
            ++printed;
        else
            ReportLine(report, files[i].path, LoadTextWithDefault(print_texts::kPrintFailed, "print failed"));
    }
    // Closes the progress window before the report is shown.
    progressWindow.reset();

    if (!report->isEmpty()) {
        QString text = LoadTextWithDefault(print_texts::kBatchPrinted, "%d of %d printed.");
        // Each pass replaces the leftmost %d still present, so 3 printed out of 5 gives "3 of 5
        // printed." A translated text with fewer placeholders is left as it is once they run out.
        for (int value : {printed, count}) {
            const int at = text.indexOf(QLatin1String("%d"));
            if (at >= 0)
                text.replace(at, 2, QString::number(value));
        }
        text += QStringLiteral("\r\n\r\n");
        for (const QString& line : *report)
            text += line + QStringLiteral("\r\n");
        prompts.showReport(LoadTextWithDefault(print_texts::kBatchPrintTitle, "Batch print"), text);
    }
    return printed;
}

int PrintOpenDocuments(QWidget* parent, const std::vector<PrintSource>& sources) {
    std::vector<BatchFile> files;
    for (const PrintSource& source : sources) {
        // The entry keeps a pointer into sources, which must stay unchanged until the batch
        // returns.
        if (source.document)
            files.push_back({source.pathName, &source});
    }
    if (files.empty())
        return 0;
    QStringList report;
    const std::unique_ptr<PrinterBackend> backend = NewSystemPrinterBackend();
    return BatchPrintFiles(parent, files, *backend, &report);
}

int OnBatchPrintFiles(QWidget* parent, QStringList* report) {
    // Cleared before TakeBatchFiles adds its line about files over the limit; clearing later would
    // lose it.
    report->clear();
    const QStringList chosen =
        QFileDialog::getOpenFileNames(parent, QString(), QString(), QStringLiteral("PDF Files (*.pdf)"));
    if (chosen.isEmpty())
        return 0;
    std::vector<BatchFile> files;
    for (const QString& path : TakeBatchFiles(chosen, report))
        files.push_back({path, nullptr});
    const std::unique_ptr<PrinterBackend> backend = NewSystemPrinterBackend();
    return BatchPrintFiles(parent, files, *backend, report);
}
