/*
 * Draws page pictures on a worker thread from a stack of requests. SetSource must come before
 * Request, which otherwise drops the page; the first accepted request starts the worker, which
 * sleeps on wake_ whenever the stack is empty. Source, generation, jobs and flags are shared under
 * mutex_, which is released while a page is drawn. Pictures carry the generation they were drawn
 * from, so a receiver can tell those of an earlier source.
 */
#include "panels/thumbnails/ThumbnailRenderer.h"

#include <algorithm>

#include "IPDF_DIBitmap.h"
#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "base/engine/EngineHandle.h"
#include "base/engine/PageRendering.h"
#include "pdsdk.h"
#include "pdsdk_memory.h"

QImage RenderThumbnail(IPDF_Document& document, int page, QSize size) {
    if (size.isEmpty() || page < 0 || page >= document.GetPageCount())
        return {};
    EngineHandle<IPDF_Page> engine(document.LoadPage(page));
    const EngineHandle<IPDF_DIBitmap> bitmap =
        engine ? RenderPageToSize(*engine, size.width(), size.height()) : nullptr;
    return bitmap ? CopyBitmapPixels(*bitmap) : QImage();
}

ThumbnailRenderer::ThumbnailRenderer(QObject* receiver, Delivery deliver)
    : receiver_(receiver), deliver_(std::move(deliver)) {}

ThumbnailRenderer::~ThumbnailRenderer() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex so that the worker cannot miss it between testing its wait condition
        // and falling asleep.
        stop_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    job_.Cancel();
    job_.Wait();
}

uint64_t ThumbnailRenderer::SetSource(SearchSource source) {
    std::lock_guard lock(mutex_);
    source_ = std::move(source);
    jobs_.clear();
    return ++generation_;
}

void ThumbnailRenderer::Request(int page, QSize size) {
    {
        std::lock_guard lock(mutex_);
        if (!source_)
            return;
        // An older request for the same page gives way to the new size: pages 3, 5 and then 3
        // again leave 5, 3, and 3 is drawn first.
        jobs_.erase(std::remove_if(jobs_.begin(), jobs_.end(), [page](const Job& job) { return job.page == page; }),
                    jobs_.end());
        jobs_.push_back(Job{page, size});
        if (!started_) {
            started_ = true;
            job_.Start(receiver_, [this](const BackgroundJob::Control& control) { Run(control); });
        }
    }
    wake_.notify_one();
}

void ThumbnailRenderer::WaitUntilIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return stop_ || (jobs_.empty() && !busy_); });
}

void ThumbnailRenderer::Run(const BackgroundJob::Control& control) {
    // Only pictures leave this thread: its engine context need not be shared with the windows.
    PDSDK_UseOwnThreadContext();
    EngineDocument document;
    uint64_t openGeneration = 0;
    std::unique_lock lock(mutex_);
    while (true) {
        busy_ = false;
        idle_.notify_all();
        wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        if (stop_)
            break;
        const Job job = jobs_.back();
        jobs_.pop_back();
        busy_ = true;
        const uint64_t generation = generation_;
        // The source is copied only when the generation has moved on, so the open document serves
        // later jobs. The generation is at least 1 once a job exists, so the starting 0 makes the
        // first job open the file.
        const std::optional<SearchSource> source = openGeneration == generation ? std::nullopt : source_;
        lock.unlock();
        if (source) {
            document = OpenSource(*source);
            // Recorded even when opening failed: later jobs of this generation then deliver null
            // images instead of trying the file again.
            openGeneration = generation;
        }
        QImage image = document ? RenderThumbnail(*document, job.page, job.size) : QImage();
        control.Post([deliver = deliver_, page = job.page, generation, image = std::move(image)] {
            deliver(page, generation, image);
        });
        lock.lock();
        if (jobs_.empty() && !stop_) {
            // The pictures asked for are drawn: what this thread's engine keeps for reuse goes
            // back to the system until the next ones are asked for.
            lock.unlock();
            // Runs unlocked so that Request is not held up; busy_ stays true, so WaitUntilIdle
            // also waits for this. Jobs added meanwhile are found by the wait condition at the top
            // of the loop.
            PDSDK_ReleaseUnusedMemory();
            lock.lock();
        }
    }
    busy_ = false;
    idle_.notify_all();
}
