// ThumbnailRenderer: renders page thumbnails as a background job, so that the panel never
// holds up the window while pages are drawn. The worker opens its own engine document from a
// file (the document's own file, or a copy written for it) on an engine context of its own;
// each finished picture is handed to the receiver's thread by a queued call, and only while
// the receiver exists. The newest request is drawn first. The destructor stops the worker
// between pages and waits for it.
#pragma once

#include <QImage>
#include <QObject>
#include <QSize>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

#include "base/engine/SearchSource.h"
#include "base/jobs/BackgroundJob.h"

class IPDF_Document;

// The page of the document open on the calling thread rendered at the size on white, with
// its annotations; a null image when the page cannot be drawn.
QImage RenderThumbnail(IPDF_Document& document, int page, QSize size);

class ThumbnailRenderer {
public:
    // Called on the receiver's thread with the source generation the picture was drawn from.
    using Delivery = std::function<void(int page, uint64_t generation, const QImage& image)>;
    // The name of the renderer's thread, as the system lists it.
    static constexpr char kThreadName[] = "page-thumbnails";

    ThumbnailRenderer(QObject* receiver, Delivery deliver);
    ~ThumbnailRenderer();
    ThumbnailRenderer(const ThumbnailRenderer&) = delete;
    ThumbnailRenderer& operator=(const ThumbnailRenderer&) = delete;

    // Pictures are drawn from this file from now on; requests not yet drawn are dropped.
    // Answers the generation later pictures carry.
    uint64_t SetSource(SearchSource source);
    // Asks for the page at the size; the worker starts with the first request.
    void Request(int page, QSize size);
    // Waits until every request is drawn and its picture posted.
    void WaitUntilIdle();

private:
    struct Job {
        int page = 0;
        QSize size;
    };

    void Run(const BackgroundJob::Control& control);

    QObject* receiver_;
    const Delivery deliver_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::optional<SearchSource> source_;
    uint64_t generation_ = 0;
    std::deque<Job> jobs_;
    bool busy_ = false;
    bool stop_ = false;
    bool started_ = false;
    // Last: its destructor stops the renderer and waits for it while the rest still exists.
    BackgroundJob job_{kThreadName};
};
