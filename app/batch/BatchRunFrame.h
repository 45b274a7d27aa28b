// What every worker of a batch run shares: the files and settings, the row reports, the
// output place of a file, opening a source with its password, and the outcome it builds.
#pragma once

#include <QString>

#include <atomic>
#include <functional>
#include <vector>

#include "IPDF_Progress.h"
#include "base/engine/EngineHandle.h"
#include "batch/BatchRun.h"

namespace batch {

class RunFrame {
public:
    RunFrame(const std::vector<BatchFile>& files, const BatchSettings& settings, BatchReporter& reporter,
             const std::atomic<bool>& cancel);

    int Count() const { return static_cast<int>(files_.size()); }
    const BatchFile& File(int row) const { return files_[static_cast<size_t>(row)]; }
    const BatchSettings& Settings() const { return settings_; }
    // The user stopped the run, or a service answer ended it for every file.
    bool Stopped() const { return cancel_.load() || serviceStop_.load(); }
    const std::atomic<bool>& CancelFlag() const { return cancel_; }
    void StopForService() { serviceStop_ = true; }

    void Begin(int row);
    void Progress(int row, int percent);
    // Done, with progress 100; the output (when any) joins the outputs.
    void Succeed(int row, const QString& output = {});
    void Fail(int row, const QString& reason);
    void RunPercent(int percent);
    // The run's percent after the file of this row: an equal share per file.
    void AfterFile(int row, float share = 1.0f);

    // The folder the outputs of a source go into: its own folder with "same folder", else the
    // chosen one (recorded among the output folders once).
    QString OutputFolderFor(const QString& source);
    void AddOutputFolder(const QString& folder);
    // Every source of the run, so that no output is named as one.
    const QStringList& Sources() const { return sources_; }

    // Opens the source with the password typed for it; answers the engine's load result and
    // leaves the document in `into` only when it loaded with at least one page.
    int Open(int row, EngineDocument& into) const;
    // The reason to show for a load result other than success.
    static QString OpenFailure(int loadResult);
    // Works through the rows until the run stops: each row runs, its file is opened (a file
    // that does not open fails with the reason) and handed to the work, and the run's percent
    // follows.
    void ForEachOpenedFile(const std::function<void(int row, IPDF_Document& document)>& work);

    BatchOutcome& Outcome() { return outcome_; }
    BatchOutcome Finish();

private:
    const std::vector<BatchFile>& files_;
    const BatchSettings& settings_;
    BatchReporter& reporter_;
    const std::atomic<bool>& cancel_;
    std::atomic<bool> serviceStop_{false};
    QStringList sources_;
    BatchOutcome outcome_;
};

// The engine's progress object for one row: positions scaled into a part of the row's
// progress; it asks the engine to stop once the run is stopped.
class RowProgressSink : public IPDF_Progress {
public:
    RowProgressSink(RunFrame& run, int row, int base, float scale) : run_(run), row_(row), base_(base), scale_(scale) {}
    int IsCancelled() override { return run_.Stopped() ? 1 : 0; }
    void SetRange(float, float maximum) override { maximum_ = maximum; }
    void SetPos(float position) override;

private:
    RunFrame& run_;
    const int row_;
    const int base_;
    const float scale_;
    float maximum_ = 0;
};

// Tells an engine or service call to stop once the run is stopped; positions are not shown.
class StopOnlySink : public IPDF_Progress {
public:
    explicit StopOnlySink(const RunFrame& run) : run_(run) {}
    int IsCancelled() override { return run_.Stopped() ? 1 : 0; }
    void SetRange(float, float) override {}
    void SetPos(float) override {}

private:
    const RunFrame& run_;
};

// Sleeps for about the interval, ending early once the run is stopped.
void PauseUnlessStopped(const RunFrame& run, int milliseconds);

// Saves the document with object streams; true when the file holds it completely. A stopped
// run stops the save, and the target stays as it was.
bool SaveDocument(IPDF_Document& document, const QString& path, RunFrame& run);

// The workers, one per task family.
void RunCombine(RunFrame& run);
void RunCompress(RunFrame& run);
void RunSplit(RunFrame& run);
void RunConversions(RunFrame& run);
void RunPageImages(RunFrame& run);
void RunRecognition(RunFrame& run);
void RunDoubleLayer(RunFrame& run);
void RunPageMarks(RunFrame& run);

}  // namespace batch
