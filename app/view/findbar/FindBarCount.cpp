#include "view/findbar/FindBarCount.h"

#include <numeric>

#include "base/host/DocumentInterface.h"
#include "view/find/FindSearch.h"

FindBarCount::FindBarCount(DocumentInterface* document, std::function<void()> changed)
    : document_(document), changed_(std::move(changed)), receiver_(std::make_unique<QObject>()) {}

FindBarCount::~FindBarCount() { Stop(); }

void FindBarCount::Stop() {
    // Waits for the worker; the pages it posted before it ended are dropped by their generation.
    search_.reset();
    ++generation_;
    started_ = false;
    complete_ = false;
    total_ = 0;
    hitsByPage_.clear();
}

void FindBarCount::Start(const FindQuery& query) {
    Stop();
    if (!document_ || query.text.empty())
        return;
    const std::optional<SearchSource> source = copy_.SourceFor(*document_);
    if (!source)
        return;
    editCount_ = document_->GetEditCount();
    started_ = true;
    const uint64_t generation = generation_;
    QObject* receiver = receiver_.get();
    // The hits of the page being searched; both sinks run on the worker, one after the other.
    auto page = std::make_shared<std::vector<int>>();
    search_ = std::make_unique<FindSearch>(
        *source, query, generation, [page](FindHit hit) { page->push_back(hit.matchIndex); },
        [this, receiver](uint64_t done) {
            QMetaObject::invokeMethod(
                receiver, [this, done] { Finish(done); }, Qt::QueuedConnection);
        },
        [this, receiver, page](uint64_t done, int index) {
            QMetaObject::invokeMethod(
                receiver,
                [this, done, index, hits = std::move(*page)]() mutable { AddPage(done, index, std::move(hits)); },
                Qt::QueuedConnection);
            page->clear();
        });
}

bool FindBarCount::IsCurrent() {
    if (!started_)
        return false;
    if (document_ && document_->GetEditCount() != editCount_) {
        Stop();
        return false;
    }
    return true;
}

const std::vector<int>& FindBarCount::HitsOnPage(int page) const {
    static const std::vector<int> kNone;
    return page >= 0 && page < PagesCounted() ? hitsByPage_[static_cast<size_t>(page)] : kNone;
}

int FindBarCount::HitsBefore(int page) const {
    const int counted = std::min(std::max(page, 0), PagesCounted());
    return std::accumulate(hitsByPage_.begin(), hitsByPage_.begin() + counted, 0,
                           [](int sum, const std::vector<int>& hits) { return sum + static_cast<int>(hits.size()); });
}

void FindBarCount::AddPage(uint64_t generation, int page, std::vector<int> hits) {
    if (generation != generation_ || page != PagesCounted())
        return;
    if (!IsCurrent()) {
        // The document changed: the count stopped, and what is shown of it goes.
        if (changed_)
            changed_();
        return;
    }
    total_ += static_cast<int>(hits.size());
    hitsByPage_.push_back(std::move(hits));
    if (changed_)
        changed_();
}

void FindBarCount::Finish(uint64_t generation) {
    if (generation != generation_)
        return;
    if (!IsCurrent()) {
        if (changed_)
            changed_();
        return;
    }
    complete_ = true;
    // The worker has ended: it goes now rather than with the next count.
    search_.reset();
    if (changed_)
        changed_();
}
