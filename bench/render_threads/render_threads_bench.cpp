// Rendering the text pages of one corpus file at 150 dpi on one thread and on four, through the
// engine and through MuPDF directly, in this process. A worker takes a context of its own,
// opens its own copy of the document and renders its first pages: the engine's workers take
// their own engine context, MuPDF's their own fz_context. Both sides of a thread comparison do
// the same work, four workers: four threads run one each at once, one thread runs the four one
// after another. Three comparisons run A B A B after a warm-up pair: four threads over one for
// the engine, the same for MuPDF (the speed-up each gets, one thread's time over four threads'
// time, is printed from the median ratio), and the engine over MuPDF on four threads.
// --rounds=N sets how many pairs.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "core/engine_context.h"
#include "core/mupdf_guard.h"
#include "pdsdk.h"
#include "support/engine_drawing.h"
#include "support/interleaved_ratio.h"
#include "support/mupdf_drawing.h"

namespace {

constexpr int kDpi = 150;
constexpr int kPages = 24;
constexpr int kThreads = 4;
const char* const kFile = PELCARO_CORPUS_DIR "/009-pdflatex-geotopo/GeoTopo-komprimiert.pdf";

// One engine worker: its own context and document, the first pages rendered once.
bool EngineWorker() {
    pdsdk::UseOwnThreadContext();
    IPDF_Document* document = PDSDK_NewDocument();
    const bool opened = document->LoadFromFile(kFile, 0) == kLoadSuccess;
    if (opened) {
        const int count = std::min(kPages, document->GetPageCount());
        for (int i = 0; i < count; ++i) {
            IPDF_Page* page = document->LoadPage(i);
            bench::EngineDrawPage(*page, kDpi);
            page->Release();
        }
    }
    PDSDK_ReleaseDocument(document);
    return opened;
}

// One MuPDF worker: its own context and document, the first pages drawn once, as
// `mutool draw` draws a page.
bool MuPdfWorker() {
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    if (!ctx)
        return false;
    fz_document* document = nullptr;
    const bool opened = pdsdk::TryMu(ctx, [&] {
        fz_register_document_handlers(ctx);
        document = fz_open_document(ctx, kFile);
    });
    int count = 0;
    if (opened)
        pdsdk::TryMu(ctx, [&] { count = std::min(kPages, fz_count_pages(ctx, document)); });
    bool drawn = opened;
    for (int i = 0; i < count; ++i)
        drawn = bench::MuPdfDrawPage(ctx, document, i, kDpi) && drawn;
    fz_drop_document(ctx, document);
    fz_drop_context(ctx);
    return drawn;
}

// Runs the worker on that many threads at once; true when every one did its work.
bool OnThreads(int threads, bool (*worker)()) {
    std::vector<char> done(static_cast<size_t>(threads), 0);
    std::vector<std::thread> running;
    for (int t = 0; t < threads; ++t)
        running.emplace_back([&done, t, worker] { done[static_cast<size_t>(t)] = worker(); });
    for (std::thread& thread : running)
        thread.join();
    for (const char ok : done)
        if (!ok)
            return false;
    return true;
}

// Runs the worker that many times on one thread, one run after another; true when every run
// did its work.
bool OneAfterAnother(int runs, bool (*worker)()) {
    bool done = true;
    std::thread thread([&done, runs, worker] {
        for (int run = 0; run < runs; ++run)
            done = worker() && done;
    });
    thread.join();
    return done;
}

void PrintSpeedUp(const char* side, const bench::RatioFigures& figures) {
    if (figures.complete)
        std::printf("  %s: %d threads render the same pages %.2f times as fast as one (median)\n", side, kThreads,
                    1 / figures.medianRatio);
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = bench::RoundsFromArguments(argc, argv);
    PDF_LoadSDK();
    const std::string pages = std::to_string(kThreads * kPages) + " pages";
    PrintSpeedUp("engine", bench::CompareInterleaved(
                               "engine, " + pages + ": four threads / one thread", bench::Kind::kInProcess,
                               [] { return OnThreads(kThreads, EngineWorker); },
                               [] { return OneAfterAnother(kThreads, EngineWorker); }, rounds));
    PrintSpeedUp("MuPDF", bench::CompareInterleaved(
                              "MuPDF, " + pages + ": four threads / one thread", bench::Kind::kInProcess,
                              [] { return OnThreads(kThreads, MuPdfWorker); },
                              [] { return OneAfterAnother(kThreads, MuPdfWorker); }, rounds));
    bench::CompareInterleaved(
        "four threads, " + pages + ": engine / MuPDF", bench::Kind::kInProcess,
        [] { return OnThreads(kThreads, EngineWorker); }, [] { return OnThreads(kThreads, MuPdfWorker); }, rounds);
    PDF_UnLoadSDK();
    return 0;
}
