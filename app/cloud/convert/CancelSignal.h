// A cancel request shared by a window and its worker: set once, never cleared, and waits
// that end as soon as it is set.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace convert {

class CancelSignal {
public:
    void Set() {
        {
            std::lock_guard lock(mutex_);
            set_ = true;
        }
        woken_.notify_all();
    }
    bool IsSet() const { return set_; }
    // Waits the time out or until the signal is set; true when it is set.
    bool WaitFor(std::chrono::milliseconds time) {
        std::unique_lock lock(mutex_);
        return woken_.wait_for(lock, time, [this] { return set_.load(); });
    }

private:
    std::atomic<bool> set_{false};
    std::mutex mutex_;
    std::condition_variable woken_;
};

}  // namespace convert
