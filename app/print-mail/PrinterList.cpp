/*
 * Builds the list of printer names from the backend and prepares a QPrinter for the chosen one.
 * Every job is drawn as a PDF first: SetUp fixes paper and resolution, Configure adds the file,
 * and Submit hands the finished file to a backend printer. The names are a snapshot that changes
 * only in Refresh.
 */
#include "print-mail/PrinterList.h"

#include <QPrinter>

#include <algorithm>

#include "platform/print/PrinterBackend.h"

PrinterList::PrinterList(const PrinterBackend& backend) : backend_(backend) { Refresh(); }

void PrinterList::Refresh() {
    names_.clear();
    for (const PrinterDescription& printer : backend_.Printers()) {
        // A backend printer that bears the built-in printer's name is left out: names are the only
        // key here, so the two could not be told apart.
        if (!printer.name.isEmpty() && !IsPdfFilePrinter(printer.name))
            names_.push_back(printer.name);
    }
    names_.push_back(QString::fromLatin1(kPdfFilePrinter));
}

QString PrinterList::MatchName(const QString& name) const {
    for (const QString& known : names_) {
        if (known.compare(name, Qt::CaseInsensitive) == 0)
            return known;
    }
    return name;
}

bool PrinterList::Contains(const QString& name) const {
    return !name.isEmpty() && std::find(names_.begin(), names_.end(), name) != names_.end();
}

QString PrinterList::DefaultPrinterName() const {
    const QString name = MatchName(backend_.DefaultPrinterName());
    return Contains(name) ? name : QString::fromLatin1(kPdfFilePrinter);
}

bool PrinterList::IsPdfFilePrinter(const QString& name) { return name == QLatin1String(kPdfFilePrinter); }

PrinterCapabilities PrinterList::Capabilities(const QString& name) const {
    if (IsPdfFilePrinter(name) || !Contains(name))
        return {};
    return backend_.Capabilities(name);
}

QList<QPageSize> PrinterList::PageSizes(const QString& name) const {
    if (IsPdfFilePrinter(name) || !Contains(name))
        return {};
    return backend_.PageSizes(name);
}

bool PrinterList::Configure(QPrinter& printer, const QString& name, const QString& outputFile) const {
    // The file is tested first, so without one the printer is left untouched.
    if (outputFile.isEmpty() || !SetUp(printer, name))
        return false;
    printer.setOutputFileName(outputFile);
    return true;
}

bool PrinterList::SetUp(QPrinter& printer, const QString& name) const {
    if (IsPdfFilePrinter(name)) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(kPdfFileDpi);
        printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    } else {
        if (!Contains(name) || !backend_.Select(printer, name))
            return false;
        // Layout and resolution are read before the switch to PDF output, which can reset them,
        // and are put back after it. A 1200 dpi printer gets 600, a 300 dpi one keeps 300.
        const QPageLayout layout = printer.pageLayout();
        const int dpi = std::min(printer.resolution(), kMaxDpi);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageLayout(layout);
        printer.setResolution(dpi);
    }
    return true;
}

bool PrinterList::Submit(const QString& name, const QString& pdfFile, const QString& title, DuplexMode duplex) const {
    return Contains(name) && !IsPdfFilePrinter(name) && backend_.Submit(name, pdfFile, title, duplex);
}
