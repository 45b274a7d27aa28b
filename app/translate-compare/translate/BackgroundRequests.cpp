#include "translate-compare/translate/BackgroundRequests.h"

#include "cloud/HttpRequest.h"

BackgroundRequests::~BackgroundRequests() {
    closing_ = true;
    std::list<Request> all;
    {
        std::lock_guard lock(mutex_);
        all.swap(requests_);
    }
    for (Request& request : all)
        if (request.thread.joinable())
            request.thread.join();
}

void BackgroundRequests::Start(std::function<void()> work) {
    JoinEnded();
    std::lock_guard lock(mutex_);
    Request& request = requests_.emplace_back();
    Request* entry = &request;
    request.thread = std::thread([this, entry, work = std::move(work)] {
        {
            const cloud::ThreadAbortScope abortWhenClosing([this] { return closing_.load(); });
            work();
        }
        std::lock_guard lock(mutex_);
        entry->done = true;
    });
}

void BackgroundRequests::JoinEnded() {
    std::list<Request> ended;
    {
        std::lock_guard lock(mutex_);
        for (auto it = requests_.begin(); it != requests_.end();) {
            auto next = std::next(it);
            if (it->done)
                ended.splice(ended.end(), requests_, it);
            it = next;
        }
    }
    for (Request& request : ended)
        request.thread.join();
}
