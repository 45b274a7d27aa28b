// The local compare on a worker thread, so the window stays responsive for long files. The
// worker opens its own engine documents; progress and the result come back to the owner's
// thread through queued calls, tagged with the number of the run that made them, so a
// result of a run that was replaced or cancelled is never shown.
#pragma once

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "base/jobs/BackgroundJob.h"
#include "translate-compare/compare/CompareTypes.h"

struct CompareOutcome {
    int generation = 0;
    int status = kCompareDone;  // a CompareStatus
    CompareSource oldFile;
    CompareSource newFile;
    CompareOptions options;
    std::vector<ComparePageResult> pages;
    std::vector<RevisionStream> revisionStreams;
};

class CompareRun : public QObject {
    Q_OBJECT
public:
    using ProgressSink = std::function<void(int done, int total)>;
    using FinishSink = std::function<void(CompareOutcome outcome)>;

    // The name of the compare's thread, as the system lists it.
    static constexpr char kThreadName[] = "compare-run";

    explicit CompareRun(QObject* parent = nullptr);
    // Stops a running compare and waits for its thread.
    ~CompareRun() override;

    void SetProgressSink(ProgressSink sink) { progress_ = std::move(sink); }
    void SetFinishSink(FinishSink sink) { finish_ = std::move(sink); }

    // Starts a compare and answers its number. A compare still running is cancelled first;
    // its result is dropped.
    int Start(const CompareSource& oldFile, const CompareSource& newFile, const CompareOptions& options);
    // Asks the running compare to stop; it then finishes with kCompareCancelled.
    void Cancel();
    bool IsRunning() const { return running_; }
    int Generation() const { return generation_; }

private:
    void StopThread();

    ProgressSink progress_;
    FinishSink finish_;
    std::shared_ptr<std::atomic<bool>> cancel_;
    int generation_ = 0;
    bool running_ = false;
    // Last, so that it goes first: a compare ends before what it reads goes.
    BackgroundJob job_{kThreadName};
};
