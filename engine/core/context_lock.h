// The locks MuPDF's contexts take through their lock callbacks.
//
// MuPDF takes its allocation lock around every allocation and every change of a shared
// object's reference count: hundreds of thousands of times for one document, and almost
// always with no other thread waiting. A free lock is taken with one atomic operation and
// given back with one; only a thread that finds it held waits, in the kernel, until the
// holder gives it back and wakes one waiter.
#pragma once

#include <atomic>

namespace pdsdk {

class ContextLock {
public:
    void lock() {
        int expected = kFree;
        if (state_.compare_exchange_strong(expected, kHeld, std::memory_order_acquire, std::memory_order_relaxed))
            return;
        // Marked as awaited before every wait, so that the holder's unlock wakes a waiter.
        while (state_.exchange(kAwaited, std::memory_order_acquire) != kFree)
            state_.wait(kAwaited, std::memory_order_relaxed);
    }

    void unlock() {
        if (state_.exchange(kFree, std::memory_order_release) == kAwaited)
            state_.notify_one();
    }

private:
    static constexpr int kFree = 0;
    static constexpr int kHeld = 1;
    static constexpr int kAwaited = 2;  // held, and another thread may be waiting
    std::atomic<int> state_{kFree};
};

}  // namespace pdsdk
