// Batch printing: several PDF files with one set of choices. The first file that can be
// printed goes through the print dialog; every later one is printed directly with those
// choices (its own page count permitting), under a progress window that can be cancelled.
// Files that cannot be opened, have no pages, forbid printing or fail become lines of a
// closing report.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PrinterBackend;
class PrintJob;
class QWidget;
struct PrintSource;

// At most this many files are taken from one choice.
inline constexpr int kBatchFileLimit = 200;

struct BatchFile {
    QString path;
    // An open document's view, when the file is one (its current state is printed).
    const PrintSource* source = nullptr;
};

// What the batch asks of the user; each has a window-based default.
struct BatchPrompts {
    // The first job's dialog and printing: 1 when it printed.
    std::function<int(PrintJob& job)> runFirst;
    // The password of a file; nullopt when the user gives up.
    std::function<std::optional<std::string>(const QString& path)> askPassword;
    // Before each later file; false when the user cancelled.
    std::function<bool(int position, int count)> progress;
    // The closing report, shown when some file did not print.
    std::function<void(const QString& title, const QString& text)> showReport;
};

// A job over a file of the batch, asking for its password through the prompts up to three
// times; null with the reason for the report when it cannot be printed.
std::unique_ptr<PrintJob> OpenJobForPrint(const BatchFile& file, const PrinterBackend& backend,
                                          const BatchPrompts& prompts, QString* error);

// The password of a file from the unlock prompt; nullopt when the user gives up.
std::optional<std::string> AskFilePassword(QWidget* parent, const QString& path);

// A PDF file of its own for a file printed on the built-in printer: in the folder of
// `output`, named after the file printed, never over an existing file.
QString BatchPdfFile(const QString& output, const QString& title);

// The files of one choice: the first kBatchFileLimit, with a report line for the rest.
QStringList TakeBatchFiles(const QStringList& chosen, QStringList* report);

// The number of files printed; 0 when the first job was not printed.
int BatchPrintFiles(QWidget* parent, const std::vector<BatchFile>& files, const PrinterBackend& backend,
                    QStringList* report, BatchPrompts prompts = {});

// "Print all": the documents of the open page views, each in its current state, the
// first through the print dialog. The number printed.
int PrintOpenDocuments(QWidget* parent, const std::vector<PrintSource>& sources);

// The home page's "Batch Print": lets the user choose the files, then prints them.
int OnBatchPrintFiles(QWidget* parent, QStringList* report);
