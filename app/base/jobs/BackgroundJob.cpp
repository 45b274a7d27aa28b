/*
 * Runs work on a std::thread and routes its results back through the receiver's event loop. Each
 * Start makes a fresh shared block, owned jointly by the job, the worker and the queued calls, so
 * a late call finds valid state even after the job is gone. Two flags decide what still gets
 * through: cancelled stops posted calls but lets the end pass, while abandoned stops both.
 */
#include "base/jobs/BackgroundJob.h"

#include <pthread.h>

#include <exception>

// The state a run shares with its worker. The receiver is reached only under the lock and
// only while the run is not abandoned: the job's destructor and the receiver's end both
// abandon it first.
struct BackgroundJob::Control::Shared {
    std::mutex mutex;
    QObject* receiver = nullptr;
    bool abandoned = false;
    std::atomic<bool> cancelled{false};
    QString failure;

    // Queues call to the receiver's thread; it is dropped there if the run was abandoned since.
    void Deliver(std::function<void()> call, std::shared_ptr<Shared> self) {
        // The lock is held while queuing, so a receiver being destroyed waits in its destroyed
        // handler and the pointer stays valid here.
        std::lock_guard<std::mutex> lock(mutex);
        if (abandoned || !receiver)
            return;
        QMetaObject::invokeMethod(
            receiver,
            [self = std::move(self), call = std::move(call)] {
                {
                    // Released before call runs, because call may destroy the job, and Abandon
                    // takes this same non-recursive mutex.
                    std::lock_guard<std::mutex> held(self->mutex);
                    if (self->abandoned)
                        return;
                }
                call();
            },
            Qt::QueuedConnection);
    }
};

bool BackgroundJob::Control::IsCancelled() const { return shared_->cancelled.load(); }

const std::atomic<bool>& BackgroundJob::Control::CancelFlag() const { return shared_->cancelled; }

void BackgroundJob::Control::Post(std::function<void()> call) const {
    if (IsCancelled())
        return;
    auto shared = shared_;
    shared_->Deliver(
        [shared, call = std::move(call)] {
            // Checked again on the receiver's thread: a post queued before Cancel() is dropped if
            // it has not run yet.
            if (!shared->cancelled.load())
                call();
        },
        shared_);
}

void BackgroundJob::Control::Fail(const QString& message) const {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->failure = message;
}

BackgroundJob::~BackgroundJob() {
    Abandon();
    Wait();
}

void BackgroundJob::Start(QObject* receiver, Work work, Ended ended) {
    // Joining first means the old worker has already queued its end before its shared block is
    // replaced.
    Wait();
    QObject::disconnect(receiverGone_);
    shared_ = std::make_shared<Control::Shared>();
    shared_->receiver = receiver;
    if (receiver) {
        // Runs while the receiver is being destroyed, before anything can reach it again.
        receiverGone_ = QObject::connect(receiver, &QObject::destroyed, [shared = shared_] {
            std::lock_guard<std::mutex> lock(shared->mutex);
            shared->abandoned = true;
        });
    }
    running_->store(true);
    thread_ = std::thread([shared = shared_, running = running_, work = std::move(work), ended = std::move(ended)] {
        const Control control(shared);
        Outcome outcome;
        try {
            work(control);
        } catch (const std::exception& error) {
            control.Fail(QString::fromUtf8(error.what()));
        }
        {
            std::lock_guard<std::mutex> lock(shared->mutex);
            outcome.failure = shared->failure;
        }
        // Failure outranks cancellation: a cancelled run whose work also called Fail ends as
        // Failed.
        if (!outcome.failure.isEmpty())
            outcome.end = End::Failed;
        else if (shared->cancelled.load())
            outcome.end = End::Cancelled;
        // Cleared before the end is queued, so the ended callback sees IsRunning() as false.
        running->store(false);
        if (ended)
            shared->Deliver([ended, outcome] { ended(outcome); }, shared);
    });
    pthread_setname_np(thread_.native_handle(), threadName_);
}

void BackgroundJob::Cancel() {
    if (shared_)
        shared_->cancelled.store(true);
}

bool BackgroundJob::IsCancelled() const { return shared_ && shared_->cancelled.load(); }

void BackgroundJob::Wait() {
    if (thread_.joinable())
        thread_.join();
}

void BackgroundJob::Abandon() {
    QObject::disconnect(receiverGone_);
    if (!shared_)
        return;
    shared_->cancelled.store(true);
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->abandoned = true;
}
