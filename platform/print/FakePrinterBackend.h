// FakePrinterBackend: printers that exist only in memory, for tests. Each has its own
// resolution and margins, and what is submitted to it lands in a PDF file of its own in a
// folder given at construction.
#pragma once

#include <QString>

#include <vector>

#include "platform/print/PrinterBackend.h"

class FakePrinterBackend : public PrinterBackend {
public:
    struct Printer {
        QString name;
        int dpi = 300;
        double marginMillimetres = 0;  // unprintable margin on every side
        QList<QPageSize> pageSizes;
        PrinterCapabilities capabilities{};
    };

    FakePrinterBackend(QString outputFolder, std::vector<Printer> printers, QString defaultName = {});

    std::vector<PrinterDescription> Printers() const override;
    QString DefaultPrinterName() const override { return defaultName_; }
    QList<QPageSize> PageSizes(const QString& name) const override;
    PrinterCapabilities Capabilities(const QString& name) const override;
    bool Select(QPrinter& printer, const QString& name) const override;
    bool Submit(const QString& name, const QString& pdfFile, const QString& title, DuplexMode duplex) const override;

    // Where the printer's output goes.
    QString OutputFile(const QString& name) const;
    // How the last job submitted was to be printed.
    DuplexMode LastDuplex() const { return lastDuplex_; }

private:
    const Printer* Find(const QString& name) const;

    QString outputFolder_;
    std::vector<Printer> printers_;
    QString defaultName_;
    mutable DuplexMode lastDuplex_ = DuplexMode::OneSided;
};
