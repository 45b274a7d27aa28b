// The system's printers through Qt Print Support, which asks CUPS.
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>

#include "platform/print/PrinterBackend.h"

namespace {

// The print service's own submission program; it reads the file and returns once queued.
constexpr char kSubmitProgram[] = "lp";
// Two minutes; Submit blocks its calling thread for up to this long.
constexpr int kSubmitTimeoutMs = 120000;

// One-sided is spelled out as well, so that a printer set to duplex by default does not decide for
// the job. A value outside the enum also ends up one-sided.
const char* SidesOption(DuplexMode duplex) {
    switch (duplex) {
    case DuplexMode::LongEdge: return "sides=two-sided-long-edge";
    case DuplexMode::ShortEdge: return "sides=two-sided-short-edge";
    case DuplexMode::OneSided: break;
    }
    return "sides=one-sided";
}

class SystemPrinterBackend : public PrinterBackend {
public:
    std::vector<PrinterDescription> Printers() const override {
        std::vector<PrinterDescription> printers;
        for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) {
            // Skipping nameless entries keeps the interface's promise that names are never empty.
            if (!info.printerName().isEmpty())
                printers.push_back({info.printerName(), info.isDefault()});
        }
        return printers;
    }

    QString DefaultPrinterName() const override { return QPrinterInfo::defaultPrinterName(); }

    QList<QPageSize> PageSizes(const QString& name) const override {
        return QPrinterInfo::printerInfo(name).supportedPageSizes();
    }

    PrinterCapabilities Capabilities(const QString& name) const override {
        const QPrinterInfo info = QPrinterInfo::printerInfo(name);
        PrinterCapabilities capabilities;
        for (QPrinter::DuplexMode mode : info.supportedDuplexModes()) {
            // DuplexNone is the mode that does not count, as it only says that one-sided printing
            // works.
            if (mode == QPrinter::DuplexLongSide || mode == QPrinter::DuplexShortSide || mode == QPrinter::DuplexAuto)
                capabilities.duplex = true;
        }
        const QList<QPrinter::ColorMode> colours = info.supportedColorModes();
        // An empty list is taken as "not known" and leaves colour on; only a list that names modes
        // without Color turns it off.
        capabilities.colour = colours.isEmpty() || colours.contains(QPrinter::Color);
        return capabilities;
    }

    bool Select(QPrinter& printer, const QString& name) const override {
        const QPrinterInfo info = QPrinterInfo::printerInfo(name);
        if (info.isNull())
            return false;
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(info.printerName());
        return printer.isValid();
    }

    bool Submit(const QString& name, const QString& pdfFile, const QString& title, DuplexMode duplex) const override {
        const QString program = QStandardPaths::findExecutable(QString::fromLatin1(kSubmitProgram));
        if (program.isEmpty())
            return false;
        // The arguments go to the program as a list, with no shell between, so spaces and quotes
        // in a name or title need no escaping.
        QStringList arguments{QStringLiteral("-d"), name, QStringLiteral("-t"), title};
        arguments << QStringLiteral("-o") << QString::fromLatin1(SidesOption(duplex));
        // Ends the options, so a file name that begins with a dash is still read as a file.
        arguments << QStringLiteral("--") << pdfFile;
        QProcess submit;
        submit.start(program, arguments);
        // A failed start, a timeout, a crash and a non-zero exit code all count as not accepted.
        // After a timeout the QProcess destructor kills the program if it still runs.
        return submit.waitForFinished(kSubmitTimeoutMs) && submit.exitStatus() == QProcess::NormalExit &&
               submit.exitCode() == 0;
    }
};

}  // namespace

std::unique_ptr<PrinterBackend> NewSystemPrinterBackend() { return std::make_unique<SystemPrinterBackend>(); }
