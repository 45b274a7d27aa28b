// The lock of one page, shared by every IPDF_Page of that page, and the locks of a
// document's pages.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace pdsdk {

// Held by one thread at a time. The holder's further Locks do not nest, and an Unlock
// from a thread that does not hold it changes nothing. Destroying it while it is held
// is safe: no system mutex stays locked in between calls.
class PageLock {
public:
    void Lock();
    void Unlock();
    bool HeldByThisThread();

private:
    std::mutex mutex_;
    std::condition_variable released_;
    std::thread::id holder_;
};

// One PageLock per page, keyed by the page dictionary's object number; a lock lives as
// long as some page wrapper holds it.
class PageLocks {
public:
    std::shared_ptr<PageLock> For(int pageObjectNumber);

private:
    std::mutex mutex_;
    std::unordered_map<int, std::weak_ptr<PageLock>> locks_;
};

}  // namespace pdsdk
