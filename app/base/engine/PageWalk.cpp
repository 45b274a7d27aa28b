#include "base/engine/PageWalk.h"

#include <algorithm>

#include "IPDF_Document.h"
#include "pdsdk.h"

PageWalk::PageWalk(SearchSource source, int first, int last, PageWork work, Done done)
    : source_(std::move(source)), first_(first), last_(last), work_(std::move(work)), done_(std::move(done)) {
    // What the walk finds leaves it through the work itself, so the job has no receiver.
    job_.Start(nullptr, [this](const BackgroundJob::Control& control) { Run(control.CancelFlag()); });
}

void PageWalk::Run(const std::atomic<bool>& stop) {
    // Only what the work hands on leaves this thread: its engine context need not be shared.
    PDSDK_UseOwnThreadContext();
    {
        EngineDocument document = OpenSource(source_);
        if (document) {
            const int count = document->GetPageCount();
            const int last = last_ < 0 ? count - 1 : std::min(last_, count - 1);
            for (int page = std::max(first_, 0); page <= last && !stop.load(); ++page)
                work_(*document, page, stop);
        }
    }
    if (done_ && !stop.load())
        done_();
}
