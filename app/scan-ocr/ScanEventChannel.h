// Carries a scan job's events to the dialog's thread as queued calls. The dialog closes the
// channel when it is cancelled or closed; from then on events are dropped, and the jobs, which
// ask the channel between steps, stop. A job that is stuck inside the scanner library keeps
// only the channel alive, never the dialog.
#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <mutex>

class ScanEventChannel : public std::enable_shared_from_this<ScanEventChannel> {
public:
    static std::shared_ptr<ScanEventChannel> Open(QObject* receiver);

    // Runs event on the receiver's thread later, unless the channel is closed by then.
    void Post(std::function<void()> event);
    void Close();
    bool IsClosed() const;

private:
    explicit ScanEventChannel(QObject* receiver) : receiver_(receiver) {}

    mutable std::mutex mutex_;
    QObject* receiver_;
    bool closed_ = false;
};
