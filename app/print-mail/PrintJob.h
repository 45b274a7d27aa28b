// PrintJob: one printing of one document: its settings, its own copy of the document, the
// printers it may use, and the way from the choices to paper. A job prints once and is then
// destroyed, which closes its engine document and removes its copy.
//
// The document a job lays out is its own (written from the view's document, or the file a
// batch names); the thread that prints opens yet another of its own from the same file, so
// no engine document is used on two threads.
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>

#include "print-mail/PrintCopy.h"
#include "print-mail/PrintDocument.h"
#include "print-mail/PrintLayoutEngine.h"
#include "print-mail/PrintOutput.h"
#include "print-mail/PrintSettings.h"
#include "print-mail/PrinterList.h"

class PrinterBackend;
class PrintProgressSink;
class QPrinter;
class QWidget;
struct PrintSource;

class PrintJob {
public:
    // A job over what a page view shows; null when the view has no document or no copy of
    // it could be written. Called on the user-interface thread.
    static std::unique_ptr<PrintJob> ForSource(const PrintSource& source, const PrinterBackend& backend);
    // A job over a file; null with the engine's load result when it cannot be opened.
    static std::unique_ptr<PrintJob> ForFile(const std::filesystem::path& file, const std::string& password,
                                             const PrinterBackend& backend, int* loadResult);
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    PrintSettings& Settings() { return settings_; }
    const PrintSettings& Settings() const { return settings_; }
    const PrintDocument& Document() const { return document_; }
    // The job's own document, for drawing on the user-interface thread (the preview).
    PrintDocument& Document() { return document_; }
    const PrintLayoutEngine& Layout() const { return layout_; }
    // The pages as chosen, before the layout ordered them into sheets.
    const std::vector<PrintPageEntry>& ChosenPages() const { return chosenPages_; }
    PrinterList& Printers() { return printers_; }
    // The file name (with extension) the job prints, for titles and tile labels.
    const QString& Title() const { return title_; }
    bool CanPrint() const { return canPrint_; }
    int CurrentPage() const { return currentPage_; }

    void SetPrinterName(const QString& name) { printerName_ = name; }
    // The chosen printer in the list's spelling, else the preferred one, else the default.
    QString PrinterName() const;
    // Where the built-in PDF printer writes.
    void SetPdfFile(const QString& file) { pdfFile_ = file; }
    const QString& PdfFile() const { return pdfFile_; }

    // The page choices: each rebuilds the page list.
    void SelectAllPages();
    void SelectCurrentPage();
    // The pages of a range text; a text that is not a valid range leaves all pages and
    // answers false.
    bool SelectCustomRange(const QString& text);
    // Sets the page list to these indexes; -1 is a blank cell, indexes outside the
    // document are dropped.
    void SetPageIndexes(const std::vector<int>& indexes);

    // Sets the printer up as the chosen printer with the chosen paper and direction, and
    // lays the chosen pages out for it; nothing is written. False for an unknown printer.
    bool LayOut(QPrinter& printer);
    // The paper code the job prints on: the printer's own paper (0) unless the choices name
    // one; following the page size, the paper nearest to the first chosen page.
    int PaperCode() const;
    // Points the printer at the chosen printer and lays the job out for its paper. On the
    // user-interface thread; false with a message for the user.
    bool Prepare(QPrinter& printer, QString* error);
    // Prints the prepared job on the calling thread, from a document of that thread's own.
    PrintOutcome PrintPrepared(QPrinter& printer, PrintProgressSink* sink, const std::atomic<bool>& cancel) const;
    // After the pages are drawn: only a job that printed completely goes on, the built-in
    // printer's file replacing its target, any other printer's job handed to that printer.
    // Otherwise nothing reaches a printer and the target stays as it was. False when a
    // complete job could not be put in place or handed over.
    bool Finish(PrintOutcome outcome);
    // How the printer is asked to put the sheets on paper.
    DuplexMode Duplex() const;
    // Both sides were chosen on a printer that prints one side, and the prepared job has
    // sheets for both: it goes out in two passes (never a booklet, which has its own sides).
    bool PrintsBothSidesByHand() const;

    // Prepare, print and finish on the calling thread, without a window.
    PrintOutcome PrintNow(PrintProgressSink* sink, const std::atomic<bool>& cancel, QString* error);

private:
    explicit PrintJob(const PrinterBackend& backend);
    void AttachDocument();
    void KeepPageList();
    void ApplyPaper(QPrinter& printer) const;
    void ReadMetrics(const QPrinter& printer);

    PrintSettings settings_;
    // The pages as chosen, before the layout orders them into sheets.
    std::vector<PrintPageEntry> chosenPages_;
    PrintCopy copy_;
    PrintDocument document_;
    PrintLayoutEngine layout_;
    PrinterList printers_;
    QString title_;
    QString printerName_;
    QString pdfFile_;
    // The pages are drawn into this file first: beside the target for the built-in
    // printer, in a private folder for the others.
    QString partialPdf_;
    QString preparedPrinter_;
    QTemporaryDir spoolFolder_;
    int currentPage_ = 0;
    bool canPrint_ = false;
    bool textMayBeCopied_ = false;
};
