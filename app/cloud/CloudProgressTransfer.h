// A cloud transfer with its progress window: the work runs on a thread of its own while a
// small window over the owner shows how far it got, and the window's Cancel stops it. One
// transfer runs at a time; its result reaches the owner on the user-interface thread while
// the owner exists. Destroying the object aborts the exchange under way at once.
#pragma once

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

#include "cloud/CloudTransferJob.h"

class ProgressWindow;
class QWidget;

class CloudProgressTransfer {
public:
    explicit CloudProgressTransfer(QWidget* owner) : owner_(owner) {}
    ~CloudProgressTransfer();
    CloudProgressTransfer(const CloudProgressTransfer&) = delete;
    CloudProgressTransfer& operator=(const CloudProgressTransfer&) = delete;

    // Runs work with the transfer's progress object under a window whose line shows title;
    // finish gets its result once the window has closed. False, and nothing starts, while a transfer runs.
    template <typename Result>
    bool Run(const QString& title, std::function<Result(IPDF_Progress*)> work, std::function<void(Result)> finish) {
        if (job_.IsRunning())
            return false;
        std::shared_ptr<TransferProgress> progress = OpenWindow(title);
        return job_.Run<Result>(
            owner_, [work = std::move(work), progress] { return work(progress.get()); },
            [this, finish = std::move(finish)](Result result) {
                CloseWindow();
                finish(std::move(result));
            });
    }
    bool IsRunning() const { return job_.IsRunning(); }
    // True once the transfer under way, or the last one, was cancelled.
    bool IsCancelled() const;
    // Stops the transfer under way at its next check, as the window's Cancel does.
    void Cancel();

private:
    std::shared_ptr<TransferProgress> OpenWindow(const QString& title);
    void CloseWindow();

    QWidget* owner_;
    QPointer<ProgressWindow> window_;
    std::shared_ptr<TransferProgress> progress_;
    // Last, so that it goes first: the exchange under way ends before the window goes.
    CloudTransferJob job_;
};
