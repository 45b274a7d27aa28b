// FindBarCount: counts the find bar's hits in the background. A FindSearch walks a copy of
// the document page by page from the first; the first characters of each page's hits come
// back to the UI thread a few times a second, the pages searched since the last time
// together, so that the count fills in while the bar already shows a hit. A change of the document since the count started makes it stale: it is stopped and
// forgotten. Stopping waits for the worker, so none outlives the count.
#pragma once

#include <QObject>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/engine/SearchCopy.h"
#include "base/jobs/BackgroundJob.h"
#include "view/find/FindHit.h"

class FindSearch;
class DocumentInterface;

class FindBarCount {
public:
    // changed runs on the UI thread after each set of pages that came in and once the count is
    // complete.
    // The document must outlive the count.
    FindBarCount(DocumentInterface* document, std::function<void()> changed);
    ~FindBarCount();
    FindBarCount(const FindBarCount&) = delete;
    FindBarCount& operator=(const FindBarCount&) = delete;

    // Stops a running count, forgets its pages and counts the hits of the query anew.
    void Start(const FindQuery& query);
    // Stops the count and forgets its pages.
    void Stop();
    // A count was started for the document as it is now (a stale one is stopped here).
    bool IsCurrent();
    bool IsRunning() const { return started_ && !complete_; }
    bool IsComplete() const { return complete_; }
    // The pages counted so far are 0 .. PagesCounted() - 1.
    int PagesCounted() const { return static_cast<int>(hitsByPage_.size()); }
    // The first characters of the page's hits; empty for a page not counted yet.
    const std::vector<int>& HitsOnPage(int page) const;
    // The hits on the pages counted so far, and on those before the page.
    int Total() const { return total_; }
    int HitsBefore(int page) const;

private:
    // How often the worker hands on the pages it searched: no more often than the count line
    // can be read.
    static constexpr std::chrono::milliseconds kHandOnInterval{100};
    struct Batch;
    // On the worker: queues the pages gathered since the last time to the UI thread.
    void HandOn(Batch& batch, const BackgroundJob::Control& control);
    // The pages first, first + 1, ... in order.
    void AddPages(int first, std::vector<std::vector<int>> pages);
    void Finish();

    DocumentInterface* document_;
    const std::function<void()> changed_;
    // The context of the queued deliveries: they are dropped once the count is gone.
    std::unique_ptr<QObject> receiver_;
    SearchCopy copy_;
    std::unique_ptr<FindSearch> search_;
    uint64_t editCount_ = 0;
    bool started_ = false;
    bool complete_ = false;
    int total_ = 0;
    std::vector<std::vector<int>> hitsByPage_;
};
