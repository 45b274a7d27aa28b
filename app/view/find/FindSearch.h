// FindSearch: one search through a document on a worker thread. The worker opens its own
// engine document from a file (never the one a window shows), walks the pages and hands each
// hit to the sink the moment it finds it. Stop() asks it to end between hits and pages; the
// destructor stops it and waits for it.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "view/find/FindHit.h"

struct SearchSource {
    std::filesystem::path file;
    std::string password;  // empty for a file without one
};

class FindSearch {
public:
    // Both are called on the worker thread.
    using HitSink = std::function<void(FindHit)>;
    using DoneSink = std::function<void(uint64_t generation)>;

    FindSearch(SearchSource source, FindQuery query, uint64_t generation, HitSink onHit, DoneSink onDone);
    ~FindSearch();
    FindSearch(const FindSearch&) = delete;
    FindSearch& operator=(const FindSearch&) = delete;

    void Stop() { stop_.store(true); }

    // The hits of one page of an open document, in page order; the flag is read between hits.
    static void SearchPage(class IPDF_Document& document, int index, const FindQuery& query, uint64_t generation,
                           const std::atomic<bool>& stop, const HitSink& onHit);

private:
    void Run();

    const SearchSource source_;
    const FindQuery query_;
    const uint64_t generation_;
    const HitSink onHit_;
    const DoneSink onDone_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
