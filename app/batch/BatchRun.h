// One run of the multi-file task dialog without its window: the files, the task's settings,
// the worker that works through them, and what came of each file. The worker reports every
// row's state and progress to a reporter on its own thread; the reporter never waits for the
// user interface, so a window that stops a run can wait for the worker.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <vector>

#include "batch/BatchTasks.h"

class IConvertService;
class IPDF_PageDesigner;

namespace batch {

enum class RowState : int { Waiting = 0, Running = 1, Done = 2, Failed = 3 };

class BatchReporter {
public:
    virtual ~BatchReporter() = default;
    // All three are called on the worker's thread.
    virtual void RowStateChanged(int row, RowState state, const QString& reason) = 0;
    virtual void RowProgress(int row, int percent) = 0;
    virtual void RunProgress(int percent) = 0;
};

struct BatchFile {
    QString path;
    // The open password typed when the file was added (UTF-8), kept in memory only.
    QByteArray password;
};

// Compression levels as the dialog offers them, from the smallest file to the best quality.
enum class CompressLevel : int { Low = 0, Medium = 1, High = 2, Maximum = 3 };
enum class SplitKind : int { ByPages = 0, ByBookmarks = 1, BySize = 2 };
enum class PageMarkAction : int { Add = 0, Update = 1, Remove = 2 };

struct BatchSettings {
    Mode mode = Mode::Combine;
    QString operation;
    QString outputExtension;
    bool sameFolder = false;
    QString outputFolder;
    CompressLevel compressLevel = CompressLevel::High;
    SplitKind splitKind = SplitKind::ByPages;
    int splitValue = 1;  // pages, or megabytes, per part
    // Create mode: all made PDFs into one; double-layer mode: one merged output.
    bool mergeIntoOne = false;
    bool ocrEditable = false;
    QString ocrLanguage;  // empty: the desktop's language
    // Page-mark modes: the opener's designer and what to do with its mark.
    IPDF_PageDesigner* designer = nullptr;
    PageMarkAction pageMarkAction = PageMarkAction::Add;
    // Conversions through the web service; null when the program has none.
    IConvertService* convert = nullptr;
    int pollIntervalMs = 1000;
};

struct BatchOutcome {
    QStringList outputFiles;
    QStringList outputFolders;
    // The one file a combine or merge made.
    QString resultPath;
    int done = 0;
    int failed = 0;
    bool cancelled = false;
    // "name: reason" of each failed file, for one message after the run.
    QStringList problems;
    // Sources that now hold their new version (page marks written beside the sources).
    QStringList replacedSources;
};

// Whether the settings can start at all: empty when they can, else the reason to tell.
QString RefusalBeforeStart(const BatchSettings& settings);

// Works through the files on the calling thread; returns when done or stopped. `cancel` is
// read between files and pages and by the engine and service calls.
BatchOutcome RunBatch(const std::vector<BatchFile>& files, const BatchSettings& settings, BatchReporter& reporter,
                      const std::atomic<bool>& cancel);

}  // namespace batch
