// One background job of a cloud pane: it runs a piece of work on its own thread with a
// cancel flag and a progress object, and hands the result to a window on the user-interface
// thread only while that window still exists. Destroying the job aborts the exchange under
// way and joins the thread, which then ends at once.
#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "IPDF_Progress.h"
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
            receiver_, [receiver, report, percent] {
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
    CloudTransferJob() = default;
    ~CloudTransferJob() {
        *abandoned_ = true;
        Join();
    }
    CloudTransferJob(const CloudTransferJob&) = delete;
    CloudTransferJob& operator=(const CloudTransferJob&) = delete;

    bool IsRunning() const { return running_; }

    // Runs work on a new thread; its result reaches finish on receiver's thread unless the
    // receiver is gone. Answers false while another job of this object runs.
    template <typename Result>
    bool Run(QObject* receiver, std::function<Result()> work, std::function<void(Result)> finish) {
        if (running_)
            return false;
        Join();
        running_ = true;
        QPointer<QObject> target(receiver);
        auto* flag = &running_;
        thread_ = std::thread([target, work = std::move(work), finish = std::move(finish), flag,
                               abandoned = abandoned_] {
            const cloud::ThreadAbortScope abortWhenAbandoned([abandoned] { return abandoned->load(); });
            auto result = std::make_shared<Result>(work());
            QObject* context = target.data();
            if (!context) {
                *flag = false;
                return;
            }
            QMetaObject::invokeMethod(
                context, [target, finish, result, flag] {
                    *flag = false;
                    if (target)
                        finish(std::move(*result));
                },
                Qt::QueuedConnection);
        });
        return true;
    }

    void Join() {
        if (thread_.joinable())
            thread_.join();
    }

private:
    std::shared_ptr<std::atomic<bool>> abandoned_ = std::make_shared<std::atomic<bool>>(false);
    std::thread thread_;
    std::atomic<bool> running_{false};
};
