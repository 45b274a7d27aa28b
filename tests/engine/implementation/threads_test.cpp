// The engine on several threads: documents opened and rendered on threads of their own,
// on clones of the shared engine context and on contexts of their own, a worker that
// searches on a context of its own, the page lock shared
// by every wrapper of a page, and the thread contexts around an engine stop.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "IPDF_DIBitmap.h"
#include "IPDF_Matrix.h"
#include "IPDF_Page.h"
#include "IPDF_PageText.h"
#include "IPDF_RenderContext.h"
#include "core/mupdf_guard.h"
#include "pdsdk.h"
#include "support/engine_handles.h"
#include "support/pdf_builder.h"
#include "support/test_env.h"

using namespace pelcaro_test;

namespace {

// How long a thread is given to show that it passed a lock it should wait at.
constexpr auto kBlockedWait = std::chrono::milliseconds(200);

// Documents with text in several scripts, images of several kinds and rotated pages.
const char* const kRenderFiles[] = {
    "004-pdflatex-4-pages/pdflatex-4-pages.pdf",
    "007-imagemagick-images/imagemagick-images.pdf",
    "015-arabic/habibi-rotated.pdf",
    "011-google-doc-document/google-doc-document.pdf",
    "023-cmyk-image/cmyk-image.pdf",
    "026-latex-multicolumn/multicolumn.pdf",
};

// Every page of the file at 72 dpi on white, as raw RGB rows.
std::vector<std::vector<uint8_t>> RenderFile(const std::string& relative) {
    std::vector<std::vector<uint8_t>> pages;
    DocumentPtr document(PDSDK_NewDocument());
    if (document->LoadFromFile((CorpusDir() / relative).c_str(), 0) != kLoadSuccess)
        return pages;
    for (int index = 0; index < document->GetPageCount(); ++index) {
        Released<IPDF_Page> page(document->LoadPage(index));
        const int width = static_cast<int>(page->GetWidth());
        const int height = static_cast<int>(page->GetHeight());
        Released<IPDF_Matrix> matrix(PDSDK_NewMatrix(1, 0, 0, 1, 0, 0));
        page->GetDisplayMatrix(matrix.get(), 0, 0, width, height, 0);
        Released<IPDF_DIBitmap> bitmap(PDSDK_NewDIBitmap(kBitmapRgb, width, height));
        bitmap->Clear(0xFFFFFFFF);
        Released<IPDF_RenderContext> context(PDSDK_NewRenderContext());
        context->AddPageLayer(page.get(), matrix.get());
        context->RenderToBitmap(bitmap.get(), matrix.get(), RenderOptionRecord{kRenderColorNormal, 0xFFFFFF, 0, 0});
        const uint8_t* pixels = bitmap->GetBuffer();
        pages.emplace_back(pixels, pixels + static_cast<size_t>(bitmap->GetPitch()) * height);
    }
    return pages;
}

TEST(ConcurrentRender, ThreadsRenderTheirOwnDocumentsAsOneThreadDoes) {
    PELCARO_REQUIRE_CORPUS();
    std::vector<std::vector<std::vector<uint8_t>>> expected;
    for (const char* file : kRenderFiles) {
        expected.push_back(RenderFile(file));
        ASSERT_FALSE(expected.back().empty()) << file;
    }
    // Two threads per file, all started together, each with its own document: one of them
    // on a context of its own, the other on a clone of the shared context.
    constexpr int kRounds = 2;
    const size_t threadCount = std::size(kRenderFiles) * kRounds;
    std::vector<std::vector<std::vector<uint8_t>>> actual(threadCount);
    std::vector<char> ownContext(threadCount, 0);
    std::atomic<size_t> waiting{threadCount};
    std::vector<std::thread> threads;
    for (size_t t = 0; t < threadCount; ++t)
        threads.emplace_back([&, t] {
            if (t < std::size(kRenderFiles))
                pdsdk::UseOwnThreadContext();
            --waiting;
            while (waiting.load() > 0)
                std::this_thread::yield();
            actual[t] = RenderFile(kRenderFiles[t % std::size(kRenderFiles)]);
            ownContext[t] = pdsdk::HasOwnThreadContext();
        });
    for (std::thread& thread : threads)
        thread.join();
    for (size_t t = 0; t < threadCount; ++t) {
        const size_t file = t % std::size(kRenderFiles);
        EXPECT_EQ(ownContext[t] != 0, t < std::size(kRenderFiles)) << "thread " << t;
        ASSERT_EQ(actual[t].size(), expected[file].size()) << kRenderFiles[file];
        for (size_t page = 0; page < actual[t].size(); ++page)
            EXPECT_TRUE(actual[t][page] == expected[file][page]) << kRenderFiles[file] << " page " << page;
    }
}

// Where a word is found in a file: page and character index of every match, in order.
std::vector<std::pair<int, int>> FindWord(const std::string& relative, const std::u16string& word) {
    std::vector<std::pair<int, int>> found;
    DocumentPtr document(PDSDK_NewDocument());
    if (document->LoadFromFile((CorpusDir() / relative).c_str(), 0) != kLoadSuccess)
        return found;
    for (int index = 0; index < document->GetPageCount(); ++index) {
        Released<IPDF_Page> page(document->LoadPage(index));
        if (!page->IsParsed())
            page->ParseContent();
        Released<IPDF_PageText> text(page->CreatePageText());
        if (!text->IsLoaded() && !text->Load())
            continue;
        if (text->FindStart(word.c_str(), 0, 0) <= 0)
            continue;
        while (text->FindNext() >= 1)
            found.emplace_back(index, text->GetMatchIndex());
    }
    return found;
}

// A worker as the program runs one: it takes a context of its own through the exported
// call, opens, renders, searches and releases its own document while the main thread
// renders another, and hands back only plain data. Afterwards the main thread still opens
// the worker's file: nothing the worker's context made outlives it.
TEST(WorkerContext, OpensRendersSearchesAndReleasesWhileTheMainThreadRenders) {
    PELCARO_REQUIRE_CORPUS();
    const std::string workerFile = "004-pdflatex-4-pages/pdflatex-4-pages.pdf";
    const std::string mainFile = "026-latex-multicolumn/multicolumn.pdf";
    const std::u16string word = u"information";
    const auto expectedPixels = RenderFile(workerFile);
    const auto expectedHits = FindWord(workerFile, word);
    const auto mainPixels = RenderFile(mainFile);
    ASSERT_FALSE(expectedPixels.empty());
    ASSERT_FALSE(expectedHits.empty());
    ASSERT_FALSE(mainPixels.empty());

    int ownContext = 0;
    std::vector<std::vector<uint8_t>> workerPixels;
    std::vector<std::pair<int, int>> workerHits;
    std::promise<void> started;
    std::atomic<bool> finished{false};
    std::thread worker([&] {
        ownContext = PDSDK_UseOwnThreadContext();
        started.set_value();
        workerPixels = RenderFile(workerFile);
        workerHits = FindWord(workerFile, word);
        finished = true;
    });
    started.get_future().wait();
    int mainRounds = 0;
    bool mainMatches = true;
    while (!finished.load() || mainRounds == 0) {
        mainMatches = mainMatches && RenderFile(mainFile) == mainPixels;
        ++mainRounds;
    }
    worker.join();

    EXPECT_EQ(ownContext, 1);
    EXPECT_FALSE(pdsdk::HasOwnThreadContext());
    EXPECT_TRUE(mainMatches) << "after " << mainRounds << " renders on the main thread";
    EXPECT_TRUE(workerPixels == expectedPixels);
    EXPECT_EQ(workerHits, expectedHits);
    EXPECT_TRUE(RenderFile(workerFile) == expectedPixels);
    EXPECT_EQ(FindWord(workerFile, word), expectedHits);
}

// Locks the page on a thread of its own; the future becomes ready once Lock returned.
struct LockingThread {
    explicit LockingThread(IPDF_Page* page)
        : thread([this, page] {
              page->Lock();
              locked.set_value();
              page->Unlock();
          }) {}
    ~LockingThread() { thread.join(); }

    bool Blocked() { return future.wait_for(kBlockedWait) == std::future_status::timeout; }
    bool Passes() { return future.wait_for(std::chrono::seconds(30)) == std::future_status::ready; }

    std::promise<void> locked;
    std::future<void> future = locked.get_future();
    std::thread thread;
};

TEST(PageLock, WrappersOfOnePageShareItsLock) {
    DocumentPtr document(PDSDK_NewDocument());
    ASSERT_EQ(document->CreateNew(200, 200, 2), 1);
    Released<IPDF_Page> first(document->LoadPage(0));
    Released<IPDF_Page> second(document->LoadPage(0));
    Released<IPDF_Page> otherPage(document->LoadPage(1));
    first->Lock();
    {
        // Another page has a lock of its own.
        LockingThread other(otherPage.get());
        EXPECT_TRUE(other.Passes());
    }
    {
        LockingThread waiter(second.get());
        EXPECT_TRUE(waiter.Blocked());
        // The locking thread takes the page through any of its wrappers without waiting.
        EXPECT_EQ(second->Lock(), 1);
        // A wrapper destroyed while it holds the lock releases it.
        first.reset();
        EXPECT_TRUE(waiter.Passes());
        second->Unlock();  // no effect unless the lock outlived the wrapper
    }
}

TEST(PageLock, ReleasedByWhicheverWrapperOfTheHolder) {
    DocumentPtr document(PDSDK_NewDocument());
    ASSERT_EQ(document->CreateNew(200, 200, 1), 1);
    Released<IPDF_Page> first(document->LoadPage(0));
    Released<IPDF_Page> second(document->LoadPage(0));
    first->Lock();
    LockingThread waiter(second.get());
    EXPECT_TRUE(waiter.Blocked());
    second->Unlock();
    EXPECT_TRUE(waiter.Passes());
    first->Unlock();  // no effect unless the other wrapper's Unlock missed
}

// A worker keeps its context across an engine stop; the stopping thread gets none until
// the engine starts again.
TEST(EngineContext, OutlivesTheStopOnThreadsThatHoldIt) {
    ASSERT_EQ(PDF_LoadSDK(), 1);
    std::promise<void> hasContext;
    std::promise<void> stopped;
    std::promise<bool> workerResult;
    std::thread worker([&] {
        fz_context* ctx = pdsdk::Ctx();
        hasContext.set_value();
        stopped.get_future().wait();
        // The context and the locks it shares with the stopped engine are still there.
        bool ok = pdsdk::TryMu(ctx, [&] {
            fz_buffer* buffer = fz_new_buffer(ctx, 16);
            fz_append_string(ctx, buffer, "still running");
            fz_drop_buffer(ctx, buffer);
        });
        workerResult.set_value(ok);
    });
    hasContext.get_future().wait();
    PDF_UnLoadSDK();
    stopped.set_value();
    EXPECT_TRUE(workerResult.get_future().get());
    worker.join();

    fz_context* ctx = reinterpret_cast<fz_context*>(1);
    EXPECT_DEBUG_DEATH(ctx = pdsdk::Ctx(), "after the engine stopped");
#ifdef NDEBUG
    EXPECT_EQ(ctx, nullptr);
#endif
    EXPECT_FALSE(pdsdk::TryMu(ctx, [] {}));
    ASSERT_EQ(PDF_LoadSDK(), 1);
    EXPECT_NE(pdsdk::Ctx(), nullptr);
}

}  // namespace
