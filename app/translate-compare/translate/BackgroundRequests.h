// The web requests the translation windows started and no longer wait for: a window that
// closes hands its request here, so it is never left running on its own; the requests are
// joined as they end and at the latest when the owner goes (at exit), which first aborts the
// exchanges still under way so that exit never waits on the service.
#pragma once

#include <atomic>
#include <functional>
#include <list>
#include <mutex>
#include <thread>

class BackgroundRequests {
public:
    BackgroundRequests() = default;
    ~BackgroundRequests();
    BackgroundRequests(const BackgroundRequests&) = delete;
    BackgroundRequests& operator=(const BackgroundRequests&) = delete;

    // Runs the work on a thread of its own.
    void Start(std::function<void()> work);

private:
    struct Request {
        std::thread thread;
        bool done = false;
    };
    // Joins the requests that have ended.
    void JoinEnded();

    std::atomic<bool> closing_{false};
    std::mutex mutex_;
    std::list<Request> requests_;
};
