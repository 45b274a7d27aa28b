/*
 * Carries a document from the chosen pages to a drawn file that replaces the PDF target or goes to
 * a printer. The factories load the document and select all pages; the selection methods rebuild
 * the list and keep a copy in chosenPages_, from which each layout starts afresh. Prepare() picks
 * the partial file and lays out, PrintPrepared() draws, and Finish() delivers the file and clears
 * it away. The three must run in that order, as PrintNow() does.
 */
#include "print-mail/PrintJob.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryFile>

#include "IPDF_Document.h"
#include "pdsdk_types.h"
#include "print-mail/PageRangeText.h"
#include "print-mail/PaperSizes.h"
#include "view/PrintSource.h"

// The layout is built from settings_ and document_, so both must stay declared before it. copy_ is
// declared before document_ too, so the document closes before its copy is destroyed.
PrintJob::PrintJob(const PrinterBackend& backend) : layout_(settings_, document_.PageSizes()), printers_(backend) {}

PrintJob::~PrintJob() {
    // A job that never finished leaves no partial file behind.
    if (!partialPdf_.isEmpty())
        QFile::remove(partialPdf_);
}

std::unique_ptr<PrintJob> PrintJob::ForSource(const PrintSource& source, const PrinterBackend& backend) {
    if (!source.document)
        return nullptr;
    std::unique_ptr<PrintJob> job(new PrintJob(backend));
    // The copy belongs to the job and comes with the password that opens it. If writing or loading
    // fails, the job is destroyed on return and takes the copy with it.
    const std::optional<PrintCopyFile> copy = job->copy_.Write(*source.document);
    if (!copy || job->document_.Load(copy->file, copy->password) != kLoadSuccess)
        return nullptr;
    job->title_ = QFileInfo(source.pathName).fileName();
    // The rights come from the source, not from the copy that was just loaded.
    job->canPrint_ = source.canPrint;
    job->textMayBeCopied_ = source.canCopy;
    job->currentPage_ = source.currentPage;
    job->AttachDocument();
    return job;
}

std::unique_ptr<PrintJob> PrintJob::ForFile(const std::filesystem::path& file, const std::string& password,
                                            const PrinterBackend& backend, int* loadResult) {
    std::unique_ptr<PrintJob> job(new PrintJob(backend));
    const int result = job->document_.Load(file, password);
    // Stored before the test, so the caller learns the reason even though it gets no job. The
    // pointer may be null.
    if (loadResult)
        *loadResult = result;
    if (result != kLoadSuccess)
        return nullptr;
    job->title_ = QFileInfo(QString::fromStdU16String(file.u16string())).fileName();
    job->canPrint_ = job->document_.CanPrint();
    job->textMayBeCopied_ = job->document_.CanCopy();
    job->settings_.isClosedFile = 1;
    job->AttachDocument();
    return job;
}

void PrintJob::AttachDocument() {
    // Must be set before SelectAllPages(), which counts up to it.
    settings_.pageCount = document_.PageCount();
    settings_.previewFirst = 0;
    SelectAllPages();
}

// Resolved anew on each call, so the answer can change with the choice. Prepare() therefore
// records the name it used in preparedPrinter_.
QString PrintJob::PrinterName() const {
    QString name = printers_.MatchName(printerName_);
    if (!printers_.Contains(name))
        name = printers_.DefaultPrinterName();
    return name;
}

// Ends each rebuild of the page list. The preview returns to the first sheet, since the old
// position may not exist in the new list, and the unordered list is saved for ReadMetrics().
void PrintJob::KeepPageList() {
    settings_.previewSheet = settings_.previewFirst = 0;
    chosenPages_ = settings_.pages;
}

void PrintJob::SelectAllPages() {
    settings_.rangeKind = kRangeAll;
    settings_.ClearPages();
    for (int i = 0; i < settings_.pageCount; ++i)
        settings_.AppendPage(i);
    KeepPageList();
}

void PrintJob::SelectCurrentPage() {
    // A current page outside the document leaves the earlier selection and range kind untouched.
    if (currentPage_ < 0 || currentPage_ >= settings_.pageCount)
        return;
    settings_.rangeKind = kRangeCurrentPage;
    settings_.ClearPages();
    settings_.AppendPage(currentPage_);
    KeepPageList();
}

bool PrintJob::SelectCustomRange(const QString& text) {
    settings_.rangeKind = kRangeCustom;
    QStringList parts;
    const bool valid =
        page_range::Split(text, settings_.pageCount, &parts) && page_range::ClampParts(&parts, settings_.pageCount);
    // The list is rebuilt whether or not the text was valid, so only the returned value tells the
    // caller that it was refused.
    settings_.ClearPages();
    for (int index : page_range::BuildPageList(parts, settings_.pageCount))
        settings_.AppendPage(index);
    KeepPageList();
    return valid;
}

// Order and repeats are kept. In a document of 5 pages, 0, -1, 7, 4 becomes 0, -1, 4.
void PrintJob::SetPageIndexes(const std::vector<int>& indexes) {
    settings_.rangeKind = kRangeCustom;
    settings_.ClearPages();
    for (int index : indexes) {
        if (index == -1)
            settings_.AppendPage(-1);
        else if (index >= 0 && index < settings_.pageCount)
            settings_.AppendPage(index);
    }
    KeepPageList();
}

// Sets up the file, the printer, the paper and the layout, each step relying on the one before.
// error must not be null, as every failure writes to it.
bool PrintJob::Prepare(QPrinter& printer, QString* error) {
    const QString name = PrinterName();
    QString output;
    if (PrinterList::IsPdfFilePrinter(name)) {
        if (pdfFile_.isEmpty()) {
            *error = QStringLiteral("Choose the PDF file to print to.");
            return false;
        }
        // The new file is written beside the target and only replaces it once complete.
        QTemporaryFile partial(QFileInfo(pdfFile_).absoluteDir().filePath(QStringLiteral(".print-XXXXXX.part")));
        // The local object goes at the end of this block, but the file has to stay for the drawing
        // and for the rename in Finish().
        partial.setAutoRemove(false);
        if (!partial.open()) {
            *error = QStringLiteral("The PDF file cannot be written in that folder.");
            return false;
        }
        output = partial.fileName();
    } else if (spoolFolder_.isValid()) {
        // One fixed name is enough, because the folder belongs to this job alone.
        output = spoolFolder_.filePath(QStringLiteral("job.pdf"));
    }
    // Preparing a second time for a PDF file gives a new temporary name, so the earlier partial
    // file is removed here.
    if (!partialPdf_.isEmpty() && partialPdf_ != output)
        QFile::remove(partialPdf_);
    // Recorded before Configure(), so the destructor still removes the file if that step fails.
    partialPdf_ = output;
    preparedPrinter_ = name;
    if (!printers_.Configure(printer, name, output)) {
        *error = QStringLiteral("Could not get the information of printer.");
        return false;
    }
    printer.setDocName(title_);
    // The chosen number of copies is not passed to QPrinter; it stays in settings_.copies.
    printer.setCopyCount(1);
    // The paper must be set first, because ReadMetrics() measures it and lays the pages out for
    // it.
    ApplyPaper(printer);
    ReadMetrics(printer);
    if (layout_.SheetCount() <= 0) {
        *error = QStringLiteral("There is nothing to print in the chosen pages.");
        return false;
    }
    return true;
}

int PrintJob::PaperCode() const {
    if (!settings_.paperChosen)
        return 0;
    if (settings_.ChoosePaperApplies() && !chosenPages_.empty()) {
        const int index = chosenPages_.front().pageIndex;
        const std::vector<PrintPageSize>& sizes = document_.PageSizes();
        // A list that starts with a blank cell has index -1 here and falls back to the paper size
        // in the settings.
        if (index >= 0 && index < static_cast<int>(sizes.size())) {
            const int code =
                ChoosePaperForPage(sizes[static_cast<size_t>(index)].width, sizes[static_cast<size_t>(index)].height,
                                   PapersOfPrinter(printers_.PageSizes(PrinterName())));
            if (code > 0)
                return code;
        }
    }
    return settings_.paperSize;
}

void PrintJob::ApplyPaper(QPrinter& printer) const {
    // A code without a known paper leaves the printer's own page size in place.
    if (const std::optional<PaperSize> paper = PaperOfCode(PaperCode()))
        printer.setPageSize(QPageSize(paper->pageSize));
    // Booklet sheets hold two pages side by side; two pages to a sheet turn the paper.
    bool landscape = settings_.handling == kHandlingBooklet || settings_.orientation == 2;
    // Turning flips the chosen direction: portrait becomes landscape, and orientation 2 becomes
    // portrait.
    if (settings_.handling == kHandlingMultiple && settings_.paperTurned != 0)
        landscape = !landscape;
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void PrintJob::ReadMetrics(const QPrinter& printer) {
    const int dpi = printer.resolution();
    // Both rectangles are in device pixels: at 600 dpi a paper 8.5 inches wide measures 5100.
    const QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
    const QRect printable = printer.pageRect(QPrinter::DevicePixel).toRect();
    settings_.dpiX = settings_.dpiY = dpi;
    settings_.paperWidth = paper.width();
    settings_.paperHeight = paper.height();
    // The unprintable margin as a difference, so it does not matter from which corner the printer
    // measures the two rectangles.
    settings_.offsetX = printable.left() - paper.left();
    settings_.offsetY = printable.top() - paper.top();
    // Laid out afresh from the chosen pages each time, so nothing is imposed twice.
    settings_.pages = chosenPages_;
    // The list was just replaced, so the layout has to be told before it prepares again.
    layout_.MarkPageListChanged();
    layout_.Prepare();
}

// For looking only: it leaves partialPdf_ and preparedPrinter_ alone, so it does not stand in for
// Prepare().
bool PrintJob::LayOut(QPrinter& printer) {
    if (!printers_.SetUp(printer, PrinterName()))
        return false;
    ApplyPaper(printer);
    ReadMetrics(printer);
    return true;
}

PrintOutcome PrintJob::PrintPrepared(QPrinter& printer, PrintProgressSink* sink,
                                     const std::atomic<bool>& cancel) const {
    // Loaded from the job's file, so the job and its copy must live until this returns.
    PrintDocument own;
    if (own.Load(document_.File(), document_.Password()) != kLoadSuccess)
        return PrintOutcome::Failed;
    PrintOutput output(layout_, settings_, own, sink, cancel);
    output.SetDocumentTitle(title_);
    // Text prints as text unless the user asks for pictures, or for grey, which only the
    // engine's rendering makes for certain. A PDF file gets text only from a document whose
    // text may be copied: pictures keep it for a document that forbids copying.
    if (!settings_.printAsImage && !settings_.grayscale &&
        (textMayBeCopied_ || !PrinterList::IsPdfFilePrinter(preparedPrinter_)))
        output.PrintPagesAsContent({own.File(), own.Password(), settings_.printWhat});
    return output.Print(printer);
}

DuplexMode PrintJob::Duplex() const {
    // A booklet printed on both sides turns over the short edge of its landscape sheets.
    if (settings_.handling == kHandlingBooklet)
        return settings_.bookletSubset == 0 ? DuplexMode::ShortEdge : DuplexMode::OneSided;
    // Values other than 2 and 3 print on one side.
    switch (settings_.duplex) {
    case 2: return DuplexMode::LongEdge;
    case 3: return DuplexMode::ShortEdge;
    default: return DuplexMode::OneSided;
    }
}

bool PrintJob::PrintsBothSidesByHand() const {
    // The sheet count comes from the last layout. A single sheet has nothing for a second pass.
    return settings_.bothSidesByHand != 0 && settings_.handling != kHandlingBooklet && layout_.SheetCount() >= 2;
}

bool PrintJob::Finish(PrintOutcome outcome) {
    // Nothing was prepared, or the job was already finished: a second call answers false and
    // delivers nothing.
    if (partialPdf_.isEmpty())
        return false;
    bool placed = false;
    if (outcome == PrintOutcome::Printed) {
        // Judged by the printer that was prepared, so a choice changed since then cannot send the
        // file elsewhere.
        if (PrinterList::IsPdfFilePrinter(preparedPrinter_)) {
            // The new file keeps the permissions of the one it replaces; a new one may be
            // read by others, as files the user saves are.
            const QFileInfo old(pdfFile_);
            // Set before the rename, so the file already has its permissions when it appears under
            // the target name.
            QFile::setPermissions(partialPdf_, old.exists()
                                                   ? old.permissions()
                                                   : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                                         QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther);
            std::error_code failed;
            // Both names lie in the same folder, so the finished file takes the target's place
            // without being copied. With the error code a failure is returned, not thrown.
            std::filesystem::rename(std::filesystem::path(partialPdf_.toStdU16String()),
                                    std::filesystem::path(pdfFile_.toStdU16String()), failed);
            placed = !failed;
        } else {
            placed = printers_.Submit(preparedPrinter_, partialPdf_, title_, Duplex());
        }
    }
    // After a successful rename this name is gone and nothing is removed. A file handed to
    // Submit() is deleted here, so Submit() must be done with it when it returns.
    QFile::remove(partialPdf_);
    partialPdf_.clear();
    return placed;
}

PrintOutcome PrintJob::PrintNow(PrintProgressSink* sink, const std::atomic<bool>& cancel, QString* error) {
    QPrinter printer(QPrinter::HighResolution);
    if (!Prepare(printer, error))
        return PrintOutcome::Failed;
    PrintOutcome outcome = PrintPrepared(printer, sink, cancel);
    // Finish() stands first so that it runs for a cancelled or failed job too and clears its
    // partial file. Only a job that printed but was not delivered turns into a failure; a
    // cancelled one keeps its outcome.
    if (!Finish(outcome) && outcome == PrintOutcome::Printed)
        outcome = PrintOutcome::Failed;
    // A message that is already there is kept.
    if (outcome == PrintOutcome::Failed && error->isEmpty())
        *error = QStringLiteral("The printer did not accept the document.");
    return outcome;
}
