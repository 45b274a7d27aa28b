// The web requests the translation windows started and no longer wait for: a window that
// closes hands its request here, so it is never left running on its own; the requests are
// waited for as they end and at the latest when the owner goes (at exit), which first aborts
// the exchanges still under way so that exit never waits on the service. Used from one thread.
#pragma once

#include <functional>
#include <list>

#include "base/jobs/BackgroundJob.h"

class BackgroundRequests {
public:
    // The name of a request's thread, as the system lists it.
    static constexpr char kThreadName[] = "translation";

    BackgroundRequests() = default;
    ~BackgroundRequests();
    BackgroundRequests(const BackgroundRequests&) = delete;
    BackgroundRequests& operator=(const BackgroundRequests&) = delete;

    // Runs the work as a background job of its own; what it posts through the control runs on
    // the receiver's thread while the receiver and the requests exist.
    using Work = std::function<void(const BackgroundJob::Control& control)>;
    void Start(QObject* receiver, Work work);
    // True while the work of a request has not returned yet; once false, whatever the
    // requests handed on is already posted.
    bool AnyRunning() const;

private:
    std::list<BackgroundJob> requests_;
};
