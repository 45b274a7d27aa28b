/*
 * Jobs post from their own threads while the dialog may close the channel, so one mutex guards the
 * closed flag. Post holds it through the queuing, and Close waits until that is done.
 */
#include "scan-ocr/ScanEventChannel.h"

#include <QMetaObject>

std::shared_ptr<ScanEventChannel> ScanEventChannel::Open(QObject* receiver) {
    // The constructor is private, which std::make_shared cannot reach.
    return std::shared_ptr<ScanEventChannel>(new ScanEventChannel(receiver));
}

void ScanEventChannel::Post(std::function<void()> event) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (closed_)
        return;
    // Checked again on arrival: the dialog may have closed while the call was queued.
    QMetaObject::invokeMethod(
        receiver_,
        [self = shared_from_this(), event = std::move(event)] {
            // IsClosed has released the mutex before event runs, so event may call Post or Close
            // itself without deadlock.
            if (!self->IsClosed())
                event();
        },
        Qt::QueuedConnection);
}

void ScanEventChannel::Close() {
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
}

bool ScanEventChannel::IsClosed() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return closed_;
}
