// The local compare of two PDF files: page by page, character by character, by position.
// Nothing leaves the machine. Run opens its own engine documents, so it may run on a worker
// thread; it reports its progress after every page and stops when asked.
#pragma once

#include <atomic>
#include <functional>
#include <vector>

#include "translate-compare/compare/CompareTypes.h"

class CompareEngine {
public:
    // Pages done and pages in all, after each page.
    using Progress = std::function<void(int done, int total)>;

    // A CompareStatus. On anything but kCompareDone the results are empty.
    int Run(const CompareSource& oldFile, const CompareSource& newFile, const CompareOptions& options,
            const Progress& progress = {}, const std::atomic<bool>* cancel = nullptr);

    std::vector<ComparePageResult> pages;
    std::vector<RevisionStream> revisionStreams;
};
