/*
 * Opens a private document on the worker thread, passes its pages to the work in order and then
 * reports the end unless cancelled.
 */
#include "base/engine/PageWalk.h"

#include <algorithm>

#include "IPDF_Document.h"
#include "pdsdk.h"

PageWalk::PageWalk(SearchSource source, int first, int last, PageWork work, Done done, QObject* receiver)
    : source_(std::move(source)), first_(first), last_(last), work_(std::move(work)), done_(std::move(done)) {
    job_.Start(receiver, [this](const BackgroundJob::Control& control) { Run(control); });
}

void PageWalk::Run(const BackgroundJob::Control& control) {
    // Only what the work hands on leaves this thread: its engine context need not be shared.
    PDSDK_UseOwnThreadContext();
    {
        // The inner scope closes the document before done_ runs.
        EngineDocument document = OpenSource(source_);
        if (document) {
            const int count = document->GetPageCount();
            // In a document of 10 pages, a last_ of -1 or 20 both give 9; an empty document gives
            // -1 and no rounds.
            const int last = last_ < 0 ? count - 1 : std::min(last_, count - 1);
            for (int page = std::max(first_, 0); page <= last && !control.IsCancelled(); ++page)
                work_(*document, page, control);
        }
    }
    if (done_ && !control.IsCancelled())
        done_(control);
}
