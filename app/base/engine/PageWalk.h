// PageWalk: a worker thread that opens its own engine document from a file, on an engine
// context of its own, and hands the pages of a range to the work given, one after another.
// The worker never touches the document a window shows: what leaves it is what the work posts
// to the receiver's thread through the job's control. Stop() asks the walk to end between
// pages, and the work reads the control's flag inside a page; the destructor stops the walk,
// drops what has not reached the receiver yet and waits for its thread, so no worker
// outlives its walk.
#pragma once

#include <functional>

#include "base/engine/SearchSource.h"
#include "base/jobs/BackgroundJob.h"

class IPDF_Document;

class PageWalk {
public:
    // The name of the worker thread, as the system lists it.
    static constexpr char kThreadName[] = "page-walk";

    // Runs on the worker for each page of the range in order, while the walk is not stopped.
    using PageWork = std::function<void(IPDF_Document& document, int page, const BackgroundJob::Control& control)>;
    // Runs on the worker once the walk has ended without being stopped: every page of the
    // range was handed to the work, or the file could not be opened.
    using Done = std::function<void(const BackgroundJob::Control& control)>;

    // The pages first to last, both included; a last of -1 (or past the end) walks to the
    // document's last page. What the work and the end post runs on the receiver's thread.
    PageWalk(SearchSource source, int first, int last, PageWork work, Done done, QObject* receiver);
    PageWalk(const PageWalk&) = delete;
    PageWalk& operator=(const PageWalk&) = delete;

    void Stop() { job_.Cancel(); }

private:
    void Run(const BackgroundJob::Control& control);

    const SearchSource source_;
    const int first_;
    const int last_;
    const PageWork work_;
    const Done done_;
    // Last: its destructor stops the walk and waits for it while the rest still exists.
    BackgroundJob job_{kThreadName};
};
