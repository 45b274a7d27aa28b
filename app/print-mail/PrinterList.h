// PrinterList: the printers a job may print on: those of the printer backend, in its order,
// then the built-in printer that writes a PDF file, which always exists.
#pragma once

#include <QList>
#include <QPageSize>
#include <QString>

#include <vector>

#include "platform/print/PrinterBackend.h"

class QPrinter;

// The built-in printer's name.
inline constexpr char kPdfFilePrinter[] = "Print to PDF file";

class PrinterList {
public:
    // Printer resolutions above this are printed at it: bands of a page at higher
    // resolutions make spool files far larger without a visible gain.
    static constexpr int kMaxDpi = 600;
    // The resolution of the built-in PDF printer.
    static constexpr int kPdfFileDpi = 300;

    // The backend must outlive the list.
    explicit PrinterList(const PrinterBackend& backend);

    void Refresh();
    const std::vector<QString>& Names() const { return names_; }
    // The list's own spelling of a name that matches without regard to case; the name
    // unchanged when none does.
    QString MatchName(const QString& name) const;
    bool Contains(const QString& name) const;
    // The backend's default printer, else the built-in one.
    QString DefaultPrinterName() const;
    static bool IsPdfFilePrinter(const QString& name);

    // The built-in printer prints one-sided, in colour, on any paper.
    PrinterCapabilities Capabilities(const QString& name) const;
    QList<QPageSize> PageSizes(const QString& name) const;

    // Sets the printer up with the named printer's paper, margins and resolution, drawing
    // into a PDF document. False for an unknown name.
    bool SetUp(QPrinter& printer, const QString& name) const;
    // SetUp, and the PDF document goes to a file: the built-in printer's output, or the job
    // that Submit hands over once it is complete. False for an unknown name or without a
    // file.
    bool Configure(QPrinter& printer, const QString& name, const QString& outputFile) const;
    // Sends a complete job to a printer of the backend.
    bool Submit(const QString& name, const QString& pdfFile, const QString& title, DuplexMode duplex) const;

private:
    const PrinterBackend& backend_;
    std::vector<QString> names_;
};
