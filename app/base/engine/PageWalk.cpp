#include "base/engine/PageWalk.h"

#include <pthread.h>

#include <algorithm>

#include "IPDF_Document.h"
#include "pdsdk.h"

PageWalk::PageWalk(SearchSource source, int first, int last, PageWork work, Done done)
    : source_(std::move(source)), first_(first), last_(last), work_(std::move(work)), done_(std::move(done)) {
    thread_ = std::thread([this] { Run(); });
    // Named here, so that the thread carries its name from the moment the walk exists.
    pthread_setname_np(thread_.native_handle(), kThreadName);
}

PageWalk::~PageWalk() {
    Stop();
    if (thread_.joinable())
        thread_.join();
}

void PageWalk::Run() {
    // Only what the work hands on leaves this thread: its engine context need not be shared.
    PDSDK_UseOwnThreadContext();
    {
        EngineDocument document = OpenSource(source_);
        if (document) {
            const int count = document->GetPageCount();
            const int last = last_ < 0 ? count - 1 : std::min(last_, count - 1);
            for (int page = std::max(first_, 0); page <= last && !stop_.load(); ++page)
                work_(*document, page, stop_);
        }
    }
    if (done_ && !stop_.load())
        done_();
}
