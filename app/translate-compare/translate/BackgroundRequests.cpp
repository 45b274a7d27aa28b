/*
 * Keeps each request as a job in a list, drops the ended ones when a new one starts and cancels
 * the rest on destruction.
 */
#include "translate-compare/translate/BackgroundRequests.h"

#include <algorithm>

#include "cloud/HttpRequest.h"

BackgroundRequests::~BackgroundRequests() {
    // Every exchange is aborted before the first is waited for.
    for (BackgroundJob& request : requests_)
        request.Cancel();
}

void BackgroundRequests::Start(QObject* receiver, Work work) {
    requests_.remove_if([](const BackgroundJob& request) { return !request.IsRunning(); });
    requests_.emplace_back(kThreadName)
        .Start(receiver, [work = std::move(work)](const BackgroundJob::Control& control) {
            // Ties this thread's web exchanges to the job's cancel flag, so it must live until the
            // work returns.
            const cloud::ThreadAbortScope abortWhenClosing([&control] { return control.IsCancelled(); });
            work(control);
        });
}

bool BackgroundRequests::AnyRunning() const {
    return std::any_of(requests_.begin(), requests_.end(),
                       [](const BackgroundJob& request) { return request.IsRunning(); });
}
