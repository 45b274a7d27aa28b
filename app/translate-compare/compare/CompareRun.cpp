#include "translate-compare/compare/CompareRun.h"

#include <QMetaObject>

#include "translate-compare/compare/CompareEngine.h"

CompareRun::CompareRun(QObject* parent) : QObject(parent) {}

CompareRun::~CompareRun() { StopThread(); }

void CompareRun::StopThread() {
    if (cancel_)
        cancel_->store(true);
    if (thread_.joinable())
        thread_.join();
    running_ = false;
}

int CompareRun::Start(const CompareSource& oldFile, const CompareSource& newFile, const CompareOptions& options) {
    StopThread();
    const int generation = ++generation_;
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    running_ = true;
    thread_ = std::thread([generation, oldFile, newFile, options, cancel = cancel_, owner = this] {
        CompareEngine engine;
        const auto report = [owner, generation](int done, int total) {
            QMetaObject::invokeMethod(
                owner,
                [owner, generation, done, total] {
                    if (owner->generation_ == generation && owner->progress_)
                        owner->progress_(done, total);
                },
                Qt::QueuedConnection);
        };
        auto outcome = std::make_shared<CompareOutcome>();
        outcome->generation = generation;
        outcome->status = engine.Run(oldFile, newFile, options, report, cancel.get());
        outcome->oldFile = oldFile;
        outcome->newFile = newFile;
        outcome->options = options;
        outcome->pages = std::move(engine.pages);
        outcome->revisionStreams = std::move(engine.revisionStreams);
        QMetaObject::invokeMethod(
            owner,
            [owner, outcome] {
                if (owner->generation_ != outcome->generation)
                    return;
                if (owner->thread_.joinable())
                    owner->thread_.join();
                owner->running_ = false;
                if (owner->finish_)
                    owner->finish_(std::move(*outcome));
            },
            Qt::QueuedConnection);
    });
    return generation;
}

void CompareRun::Cancel() {
    if (cancel_)
        cancel_->store(true);
}
