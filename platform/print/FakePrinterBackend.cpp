/*
 * Answers from an in-memory list of printers, found by exact name, and stands in for printing by
 * copying the PDF into the output folder. A name that is not in the list gives an empty, default
 * or false answer.
 */
#include "platform/print/FakePrinterBackend.h"

#include <QDir>
#include <QFile>
#include <QPrinter>

FakePrinterBackend::FakePrinterBackend(QString outputFolder, std::vector<Printer> printers, QString defaultName)
    : outputFolder_(std::move(outputFolder)), printers_(std::move(printers)), defaultName_(std::move(defaultName)) {}

std::vector<PrinterDescription> FakePrinterBackend::Printers() const {
    std::vector<PrinterDescription> printers;
    // A default name that matches no printer leaves them all unmarked.
    for (const Printer& printer : printers_)
        printers.push_back({printer.name, printer.name == defaultName_});
    return printers;
}

QList<QPageSize> FakePrinterBackend::PageSizes(const QString& name) const {
    const Printer* printer = Find(name);
    return printer ? printer->pageSizes : QList<QPageSize>();
}

PrinterCapabilities FakePrinterBackend::Capabilities(const QString& name) const {
    const Printer* printer = Find(name);
    return printer ? printer->capabilities : PrinterCapabilities();
}

bool FakePrinterBackend::Select(QPrinter& printer, const QString& name) const {
    const Printer* fake = Find(name);
    if (!fake)
        return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(fake->dpi);
    const double margin = fake->marginMillimetres;
    printer.setPageMargins(QMarginsF(margin, margin, margin, margin), QPageLayout::Millimeter);
    return true;
}

bool FakePrinterBackend::Submit(const QString& name, const QString& pdfFile, const QString&, DuplexMode duplex) const {
    if (!Find(name))
        return false;
    // Recorded before the copy, so LastDuplex() also tells of a job whose copy failed.
    lastDuplex_ = duplex;
    // QFile::copy refuses to overwrite, so a second job to the same printer would fail if the
    // earlier output stayed.
    QFile::remove(OutputFile(name));
    return QFile::copy(pdfFile, OutputFile(name));
}

QString FakePrinterBackend::OutputFile(const QString& name) const {
    QString safe = name;
    // Keeps separators out of the file name: "Office 2/A" becomes "Office_2_A.pdf".
    for (QChar& c : safe) {
        if (!c.isLetterOrNumber())
            c = QLatin1Char('_');
    }
    return QDir(outputFolder_).filePath(safe + QStringLiteral(".pdf"));
}

// The first match wins; the pointer leads into printers_ and is good only while that vector is
// unchanged.
const FakePrinterBackend::Printer* FakePrinterBackend::Find(const QString& name) const {
    for (const Printer& printer : printers_) {
        if (printer.name == name)
            return &printer;
    }
    return nullptr;
}
