/*
 * Carries hit positions from the search's worker to the UI thread in batches. The worker's sinks
 * gather pages in a shared Batch, HandOn moves them into a posted closure, and AddPages appends
 * them to hitsByPage_, where the position in the vector is the page number. Start begins with
 * Stop, so results of two queries do not mix. AddPages and Finish first ask IsCurrent, which drops
 * the whole count if the document was edited meanwhile.
 */
#include "view/findbar/FindBarCount.h"

#include <numeric>
#include <utility>

#include "base/host/DocumentInterface.h"
#include "view/find/FindSearch.h"

FindBarCount::FindBarCount(DocumentInterface* document, std::function<void()> changed)
    : document_(document), changed_(std::move(changed)), receiver_(std::make_unique<QObject>()) {}

FindBarCount::~FindBarCount() { Stop(); }

void FindBarCount::Stop() {
    // Waits for the worker; the pages it posted before it ended are dropped with it.
    search_.reset();
    started_ = false;
    complete_ = false;
    total_ = 0;
    // PagesCounted() is 0 again, which is where the first batch of a new count starts.
    hitsByPage_.clear();
}

// The pages the worker counted since it last handed them on; only the worker touches it.
struct FindBarCount::Batch {
    int first = 0;
    std::vector<std::vector<int>> pages;
    std::vector<int> page;  // the page being searched
    std::chrono::steady_clock::time_point handedOn = std::chrono::steady_clock::now();
};

void FindBarCount::Start(const FindQuery& query) {
    Stop();
    if (!document_ || query.text.empty())
        return;
    const std::optional<SearchSource> source = copy_.SourceFor(*document_);
    if (!source)
        return;
    // Kept for IsCurrent to compare with: any later difference makes the count stale.
    editCount_ = document_->GetEditCount();
    started_ = true;
    // Shared, because three sinks work on the same batch and it must live as long as any of them.
    auto batch = std::make_shared<Batch>();
    search_ = std::make_unique<FindSearch>(
        *source, query, receiver_.get(),
        [batch](FindHit hit, const BackgroundJob::Control&) { batch->page.push_back(hit.matchIndex); },
        [this, batch](const BackgroundJob::Control& control) {
            // Pages gathered since the last interval are handed on before Finish is posted;
            // otherwise the count would be called complete without them.
            HandOn(*batch, control);
            control.Post([this] { Finish(); });
        },
        [this, batch](int, const BackgroundJob::Control& control) {
            // A page without hits is added too, as an empty vector, to keep positions and page
            // numbers in step.
            batch->pages.push_back(std::move(batch->page));
            // A moved-from vector has unspecified contents, so it is emptied before the next
            // page's hits.
            batch->page.clear();
            if (std::chrono::steady_clock::now() - batch->handedOn >= kHandOnInterval)
                HandOn(*batch, control);
        },
        FindSearch::Detail::kPlaceOnly);
}

void FindBarCount::HandOn(Batch& batch, const BackgroundJob::Control& control) {
    batch.handedOn = std::chrono::steady_clock::now();
    if (batch.pages.empty())
        return;
    // Read before the pages are moved out. After a first batch of 12 pages, 0..11, the next one
    // starts at 12.
    const int count = static_cast<int>(batch.pages.size());
    control.Post(
        [this, first = batch.first, pages = std::move(batch.pages)]() mutable { AddPages(first, std::move(pages)); });
    batch.first += count;
    batch.pages.clear();
}

// More than a query: on a stale count it calls Stop, which empties hitsByPage_ and ends references
// got from HitsOnPage.
bool FindBarCount::IsCurrent() {
    if (!started_)
        return false;
    if (document_ && document_->GetEditCount() != editCount_) {
        Stop();
        return false;
    }
    return true;
}

// The reference points into hitsByPage_ and holds only until pages are added or the count is
// stopped.
const std::vector<int>& FindBarCount::HitsOnPage(int page) const {
    static const std::vector<int> kNone;
    return page >= 0 && page < PagesCounted() ? hitsByPage_[static_cast<size_t>(page)] : kNone;
}

int FindBarCount::HitsBefore(int page) const {
    // Limits the sum to counted pages: with 5 pages counted, page 7 adds up pages 0..4, and a
    // negative page gives 0.
    const int counted = std::min(std::max(page, 0), PagesCounted());
    return std::accumulate(hitsByPage_.begin(), hitsByPage_.begin() + counted, 0,
                           [](int sum, const std::vector<int>& hits) { return sum + static_cast<int>(hits.size()); });
}

void FindBarCount::AddPages(int first, std::vector<std::vector<int>> pages) {
    // Pages are appended without their numbers, so a batch that does not start right behind the
    // last counted page would shift all that follow.
    if (first != PagesCounted())
        return;
    if (!IsCurrent()) {
        // The document changed: the count stopped, and what is shown of it goes.
        if (changed_)
            changed_();
        return;
    }
    for (std::vector<int>& hits : pages) {
        total_ += static_cast<int>(hits.size());
        hitsByPage_.push_back(std::move(hits));
    }
    if (changed_)
        changed_();
}

void FindBarCount::Finish() {
    if (!IsCurrent()) {
        if (changed_)
            changed_();
        return;
    }
    // Set before changed_ runs, so that the callback already sees a complete count.
    complete_ = true;
    // The worker has ended: it goes now rather than with the next count.
    search_.reset();
    if (changed_)
        changed_();
}
