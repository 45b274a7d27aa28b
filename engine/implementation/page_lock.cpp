/*
 * Makes a page exclusive to one thread by recording the holder's id under a mutex that is locked
 * only briefly. Waiting threads sleep on the condition variable until an unlock clears that id.
 * The registry keeps weak pointers, so the callers' shared pointers alone decide a lock's life.
 */
#include "implementation/page_lock.h"

namespace pdsdk {

void PageLock::Lock() {
    const std::thread::id self = std::this_thread::get_id();
    std::unique_lock<std::mutex> guard(mutex_);
    released_.wait(guard, [&] { return holder_ == std::thread::id() || holder_ == self; });
    holder_ = self;
}

void PageLock::Unlock() {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        if (holder_ != std::this_thread::get_id())
            return;
        holder_ = std::thread::id();
    }
    released_.notify_one();
}

bool PageLock::HeldByThisThread() {
    std::lock_guard<std::mutex> guard(mutex_);
    return holder_ == std::this_thread::get_id();
}

std::shared_ptr<PageLock> PageLocks::For(int pageObjectNumber) {
    std::lock_guard<std::mutex> guard(mutex_);
    // For an unseen number this inserts an empty entry, which the sweep below drops and the
    // assignment creates again.
    std::shared_ptr<PageLock> lock = locks_[pageObjectNumber].lock();
    if (lock)
        return lock;
    // Forget the locks of pages no wrapper shows any more before adding one.
    std::erase_if(locks_, [](const auto& entry) { return entry.second.expired(); });
    lock = std::make_shared<PageLock>();
    locks_[pageObjectNumber] = lock;
    return lock;
}

}  // namespace pdsdk
