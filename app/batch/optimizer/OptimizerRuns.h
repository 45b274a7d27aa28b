// One estimate or one optimisation of a PDF file through the engine's
// optimizer, each on the caller's thread over an engine document of its own
// (the file on disk is only read), with the facts the optimizer dialog shows
// about a file and the name of its compressed copy.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

#include "IPDF_Optimizer.h"
#include "batch/optimizer/OptimizerSettings.h"

// What a run tells whoever started it. Report and IsCancelled are called on the
// run's thread.
class OptimizeProgressSink {
public:
    virtual ~OptimizeProgressSink() = default;
    virtual void Report(int percent) = 0;
    virtual bool IsCancelled() = 0;
};

// The answers of AuditPdfFile and OptimizePdfFile.
enum OptimizeRunCode : int {
    kRunDone = 0,
    kRunCancelled = 1,
    kRunCannotOpen = 2,
    kRunNeedsPassword = 3,  // the password given was empty or refused
    kRunOptimizerFailed = 4,
    kRunSaveFailed = 5,  // OptimizePdfFile only
};

// The engine's progress callback over an OptimizeProgressSink: reports the
// percentage, and asks the engine to stop (answer 1, *stop set) once the sink
// is cancelled.
int32_t OptimizerProgressCallback(void* sink, int32_t percent, int32_t* stop);

// The estimate: the passes' own counts, with totalBytes what a copy made as
// OptimizePdfFile makes it saves on the file's size (the copy is written to a
// private folder and removed). result and sink may be null.
int AuditPdfFile(const QString& sourcePath, const QByteArray& password, const OptimizerSettings& settings,
                 PdfOptimizeResult* result, OptimizeProgressSink* sink);
// Writes the optimised document to outputPath, which must not be sourcePath;
// the file appears there only complete (the writer writes beside it and
// renames).
int OptimizePdfFile(const QString& sourcePath, const QByteArray& password, const QString& outputPath,
                    const OptimizerSettings& settings, PdfOptimizeResult* result, OptimizeProgressSink* sink);

struct OptimizerFontEntry {
    QString name;
    bool embedded = false;
};

struct OptimizerDocumentInfo {
    uint64_t originalFileSize = 0;
    int pageCount = 0;
    bool hasPassword = false;
    std::vector<OptimizerFontEntry> fonts;
};

// The size of the file and, when it opens, its pages and the fonts it uses.
OptimizerDocumentInfo LoadOptimizerDocumentInfo(const QString& sourcePath, const QByteArray& password);

// The folder compressed copies go to: "Pelcaro Compressed" in the user's
// Documents folder, made when missing.
QString CompressedOutputFolder();
// A free name for the compressed copy of sourceFileName in folder:
// "<base>_compressed.pdf", else "<base>_compressed (n).pdf" for n = 2 to 500.
// Empty when every one of them exists.
QString MakeCompressedOutputPath(const QString& folder, const QString& sourceFileName);
