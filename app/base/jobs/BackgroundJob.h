// BackgroundJob: the program's one way to run work off the user-interface thread. A job runs
// its work on a thread of its own, named as the system lists it. What the work hands on
// (Control::Post) and how the job ended (finished, failed with a message for the user, or
// cancelled) reach the receiver on the receiver's thread as queued calls, in the order they
// were made, and only while the job and its receiver exist; after Cancel() only the end is
// handed on. The work reads the cancel flag between its steps. Destroying the job cancels it
// and waits for its thread, so no worker outlives the object that owns its job.
#pragma once

#include <QMetaObject>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class BackgroundJob {
public:
    enum class End { Finished, Failed, Cancelled };
    struct Outcome {
        End end = End::Finished;
        QString failure;  // for the user, when the job failed
    };

    // What the work is handed: the cancel flag, the way to the receiver, and the way to fail.
    class Control {
    public:
        bool IsCancelled() const;
        const std::atomic<bool>& CancelFlag() const;
        // Runs call on the receiver's thread, unless the job was cancelled or is gone by then.
        void Post(std::function<void()> call) const;
        // The job ends as failed with this message once the work returns.
        void Fail(const QString& message) const;

    private:
        friend class BackgroundJob;
        struct Shared;
        explicit Control(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}
        std::shared_ptr<Shared> shared_;
    };

    using Work = std::function<void(const Control& control)>;
    using Ended = std::function<void(const Outcome& outcome)>;

    // threadName: at most 15 characters, as the system keeps them.
    explicit BackgroundJob(const char* threadName) : threadName_(threadName) {}
    ~BackgroundJob();
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    // Starts work on a new thread, after waiting for the thread of an earlier run: a new run
    // starts once the last one has handed on its result (or was cancelled). Without a receiver
    // nothing is handed on: the work then reports by its own means. A work that throws ends
    // the job as failed with the exception's text.
    void Start(QObject* receiver, Work work, Ended ended = {});
    // Sets the flag the work reads; waits for nothing.
    void Cancel();
    // Waits for the thread of the current run, if any.
    void Wait();
    // Until the work has returned and the end is on its way.
    bool IsRunning() const { return running_->load(); }
    bool IsCancelled() const;

private:
    void Abandon();

    const char* const threadName_;
    std::shared_ptr<Control::Shared> shared_;
    std::shared_ptr<std::atomic<bool>> running_ = std::make_shared<std::atomic<bool>>(false);
    QMetaObject::Connection receiverGone_;
    std::thread thread_;
};
