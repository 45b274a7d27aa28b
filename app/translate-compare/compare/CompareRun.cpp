/*
 * Runs CompareEngine on a job thread and hands progress and the outcome to the sinks. Start stops
 * the previous run, raises generation_ and launches the worker; calls posted by an older run find
 * a different number and do nothing. Cancel only sets the flag, so the number stays and the
 * cancelled run still delivers its outcome.
 */
#include "translate-compare/compare/CompareRun.h"

#include "translate-compare/compare/CompareEngine.h"

CompareRun::CompareRun(QObject* parent) : QObject(parent) {}

CompareRun::~CompareRun() { StopThread(); }

void CompareRun::StopThread() {
    // Set before the wait, so that the engine can see it and the wait need not last a full
    // compare.
    if (cancel_)
        cancel_->store(true);
    job_.Cancel();
    job_.Wait();
    running_ = false;
}

int CompareRun::Start(const CompareSource& oldFile, const CompareSource& newFile, const CompareOptions& options) {
    StopThread();
    const int generation = ++generation_;
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    running_ = true;
    job_.Start(this,
               [this, generation, oldFile, newFile, options, cancel = cancel_](const BackgroundJob::Control& control) {
                   CompareEngine engine;
                   const auto report = [this, &control, generation](int done, int total) {
                       control.Post([this, generation, done, total] {
                           if (generation_ == generation && progress_)
                               progress_(done, total);
                       });
                   };
                   auto outcome = std::make_shared<CompareOutcome>();
                   outcome->generation = generation;
                   outcome->status = engine.Run(oldFile, newFile, options, report, cancel.get());
                   outcome->oldFile = oldFile;
                   outcome->newFile = newFile;
                   outcome->options = options;
                   outcome->pages = std::move(engine.pages);
                   outcome->revisionStreams = std::move(engine.revisionStreams);
                   control.Post([this, outcome] {
                       if (generation_ != outcome->generation)
                           return;
                       // Posting this was the worker's last act, so the wait is short. running_
                       // falls before finish_ is called, so the sink already sees IsRunning() as
                       // false.
                       job_.Wait();
                       running_ = false;
                       if (finish_)
                           finish_(std::move(*outcome));
                   });
               });
    return generation;
}

void CompareRun::Cancel() {
    if (cancel_)
        cancel_->store(true);
}
