// FindSearch: one search through a document on a worker thread (a PageWalk over its own
// engine document, opened from a file, never the one a window shows). It hands each hit to
// the sink the moment it finds it, and tells when it is through with a page; the sinks post
// what the receiver is to see through the control they are given. Stop() asks it to end
// between hits and pages; the destructor stops it, drops what has not reached the receiver
// yet and waits for it.
#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include "base/engine/PageWalk.h"
#include "base/engine/SearchSource.h"
#include "view/find/FindHit.h"

class IPDF_Document;

class FindSearch {
public:
    // All three are called on the worker thread, in the order of the pages and of their hits.
    using HitSink = std::function<void(FindHit hit, const BackgroundJob::Control& control)>;
    // After the last hit of a page, also for a page without hits.
    using PageSink = std::function<void(int page, const BackgroundJob::Control& control)>;
    // Once every page was searched; not after a stop.
    using DoneSink = std::function<void(const BackgroundJob::Control& control)>;
    // A hit of one page, as it is found.
    using PageHit = std::function<void(FindHit hit)>;
    // What a hit handed on holds besides its page.
    enum class Detail {
        kFull,       // its place, its rectangles and the text around it
        kPlaceOnly,  // its place in the page text alone: all that counting the hits needs
    };

    FindSearch(SearchSource source, FindQuery query, QObject* receiver, HitSink onHit, DoneSink onDone,
               PageSink onPage = {}, Detail detail = Detail::kFull);
    FindSearch(const FindSearch&) = delete;
    FindSearch& operator=(const FindSearch&) = delete;

    void Stop() { walk_->Stop(); }

    // The hits of one page of an open document, in page order; the flag is read between hits.
    static void SearchPage(IPDF_Document& document, int index, const FindQuery& query, const std::atomic<bool>& stop,
                           const PageHit& onHit, Detail detail = Detail::kFull);

private:
    std::unique_ptr<PageWalk> walk_;
};
