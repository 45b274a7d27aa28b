// The printers of the machine, behind one interface: the system's (Qt Print Support over
// CUPS) in the program, a fake in tests. A backend knows its printers by name, sets a
// QPrinter up with a printer's paper and resolution, and sends a finished PDF to a printer:
// a job is only handed over once every page of it was drawn, so a cancelled job never
// reaches the printer.
#pragma once

#include <QList>
#include <QPageSize>
#include <QString>

#include <memory>
#include <vector>

class QPrinter;

struct PrinterDescription {
    QString name;
    bool isDefault = false;
};

// How the sheets of a job go onto paper: one side, or both sides turned over the long or
// the short edge.
enum class DuplexMode { OneSided = 1, LongEdge = 2, ShortEdge = 3 };

// What a printer can do beyond printing a page.
struct PrinterCapabilities {
    bool duplex = false;
    bool colour = true;
};

class PrinterBackend {
public:
    virtual ~PrinterBackend() = default;
    // In the system's order; names are never empty.
    virtual std::vector<PrinterDescription> Printers() const = 0;
    // Empty when there is none.
    virtual QString DefaultPrinterName() const = 0;
    virtual QList<QPageSize> PageSizes(const QString& name) const = 0;
    virtual PrinterCapabilities Capabilities(const QString& name) const = 0;
    // Sets the printer up with the named printer's paper, margins and resolution; false
    // when the backend does not know it.
    virtual bool Select(QPrinter& printer, const QString& name) const = 0;
    // Sends a finished PDF file to the named printer; false when it was not accepted.
    virtual bool Submit(const QString& name, const QString& pdfFile, const QString& title, DuplexMode duplex) const = 0;
};

// The printers the system's print service offers.
std::unique_ptr<PrinterBackend> NewSystemPrinterBackend();
