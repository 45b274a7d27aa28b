// One background job of a cloud pane: it runs a piece of work as a background job with a
// progress object, and hands the result to a window on the user-interface thread only while
// that window still exists. Destroying the job aborts the exchange under way and waits for
// its thread, which then ends at once.
#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>

#include "IPDF_Progress.h"
#include "base/jobs/BackgroundJob.h"
#include "cloud/HttpRequest.h"

// Progress of a transfer: the percentage goes to the window through a queued call; the
// cancel flag is set from the user-interface thread.
class TransferProgress : public IPDF_Progress {
public:
    TransferProgress(QObject* receiver, std::function<void(int)> onPercent)
        : receiver_(receiver), onPercent_(std::move(onPercent)) {}
    int IsCancelled() override { return cancelled_ ? 1 : 0; }
    void SetRange(float, float) override {}
    void SetPos(float position) override {
        const int percent = static_cast<int>(position);
        QPointer<QObject> receiver = receiver_;
        auto report = onPercent_;
        QMetaObject::invokeMethod(
            receiver_,
            [receiver, report, percent] {
                if (receiver)
                    report(percent);
            },
            Qt::QueuedConnection);
    }
    void Cancel() { cancelled_ = true; }

private:
    QPointer<QObject> receiver_;
    std::function<void(int)> onPercent_;
    std::atomic<bool> cancelled_{false};
};

class CloudTransferJob {
public:
    // The name of the transfer's thread, as the system lists it.
    static constexpr char kThreadName[] = "cloud-transfer";

    CloudTransferJob() = default;
    CloudTransferJob(const CloudTransferJob&) = delete;
    CloudTransferJob& operator=(const CloudTransferJob&) = delete;

    // Until the result has reached finish.
    bool IsRunning() const { return running_; }

    // Runs work on a new thread; its result reaches finish on receiver's thread unless the
    // receiver is gone. Answers false while another job of this object runs.
    template <typename Result>
    bool Run(QObject* receiver, std::function<Result()> work, std::function<void(Result)> finish) {
        if (running_)
            return false;
        running_ = true;
        job_.Start(receiver,
                   [this, work = std::move(work), finish = std::move(finish)](const BackgroundJob::Control& control) {
                       const cloud::ThreadAbortScope abortWhenAbandoned([&control] { return control.IsCancelled(); });
                       auto result = std::make_shared<Result>(work());
                       control.Post([this, finish, result] {
                           running_ = false;
                           finish(std::move(*result));
                       });
                   });
        return true;
    }

    void Join() { job_.Wait(); }

private:
    bool running_ = false;  // read and written on the receiver's thread
    // Last, so that it goes first: destroying the job aborts the exchange under way and waits
    // for its thread, which then ends at once.
    BackgroundJob job_{kThreadName};
};
