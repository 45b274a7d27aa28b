// PageWalk: a worker thread that opens its own engine document from a file, on an engine
// context of its own, and hands the pages of a range to the work given, one after another.
// The worker never touches the document a window shows: what leaves it is what the work
// hands on itself (by a queued call to the thread that waits for it). Stop() asks the walk
// to end between pages, and the work reads the same flag inside a page; the destructor stops
// the walk and waits for its thread, so no worker outlives its walk.
#pragma once

#include <atomic>
#include <functional>

#include "base/engine/SearchSource.h"
#include "base/jobs/BackgroundJob.h"

class IPDF_Document;

class PageWalk {
public:
    // The name of the worker thread, as the system lists it.
    static constexpr char kThreadName[] = "page-walk";

    // Runs on the worker for each page of the range in order, while the walk is not stopped.
    using PageWork = std::function<void(IPDF_Document& document, int page, const std::atomic<bool>& stop)>;
    // Runs on the worker once the walk has ended without being stopped: every page of the
    // range was handed to the work, or the file could not be opened.
    using Done = std::function<void()>;

    // The pages first to last, both included; a last of -1 (or past the end) walks to the
    // document's last page.
    PageWalk(SearchSource source, int first, int last, PageWork work, Done done);
    PageWalk(const PageWalk&) = delete;
    PageWalk& operator=(const PageWalk&) = delete;

    void Stop() { job_.Cancel(); }

private:
    void Run(const std::atomic<bool>& stop);

    const SearchSource source_;
    const int first_;
    const int last_;
    const PageWork work_;
    const Done done_;
    // Last: its destructor stops the walk and waits for it while the rest still exists.
    BackgroundJob job_{kThreadName};
};
