// Renders the text pages of one corpus file at 150 dpi on one thread and on four. Each thread
// works on an engine context of its own and opens its own copy of the document, as a worker
// does, and renders every page; the speed-up is four times the one-thread time over the
// four-thread time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "IPDF_DIBitmap.h"
#include "IPDF_Document.h"
#include "IPDF_Matrix.h"
#include "IPDF_Page.h"
#include "IPDF_RenderContext.h"
#include "core/engine_context.h"
#include "pdsdk.h"

namespace {

constexpr int kDpi = 150;
constexpr int kPages = 24;
constexpr RenderOptionRecord kOptions{kRenderColorNormal, 0xFFFFFF, 0, kRenderClearType};
const char* const kFile = PELCARO_CORPUS_DIR "/009-pdflatex-geotopo/GeoTopo-komprimiert.pdf";

void RenderPage(IPDF_Page* page) {
    const int width = static_cast<int>(std::lround(page->GetWidth() * kDpi / 72));
    const int height = static_cast<int>(std::lround(page->GetHeight() * kDpi / 72));
    IPDF_DIBitmap* bitmap = PDSDK_NewDIBitmap(kBitmapRgb, width, height);
    bitmap->Clear(0xFFFFFFFF);
    IPDF_Matrix* matrix = PDSDK_NewMatrix(1, 0, 0, 1, 0, 0);
    page->GetDisplayMatrix(matrix, 0, 0, width, height, 0);
    IPDF_RenderContext* context = PDSDK_NewRenderContext();
    context->AddPageLayer(page, matrix);
    context->RenderToBitmap(bitmap, matrix, kOptions);
    benchmark::DoNotOptimize(bitmap->GetBuffer()[0]);
    context->Release();
    matrix->Release();
    bitmap->Release();
}

// One worker: its own context and document, every page rendered once.
void RenderDocument() {
    pdsdk::UseOwnThreadContext();
    IPDF_Document* document = PDSDK_NewDocument();
    if (document->LoadFromFile(kFile, 0) == kLoadSuccess) {
        const int count = std::min(kPages, document->GetPageCount());
        for (int i = 0; i < count; ++i) {
            IPDF_Page* page = document->LoadPage(i);
            RenderPage(page);
            page->Release();
        }
    }
    PDSDK_ReleaseDocument(document);
}

void BM_Threads(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t)
            workers.emplace_back(RenderDocument);
        for (std::thread& worker : workers)
            worker.join();
    }
    state.SetItemsProcessed(state.iterations() * threads * kPages);
}

BENCHMARK(BM_Threads)
    ->Arg(1)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Iterations(2)
    ->Repetitions(5);

// Keeps the best time of each thread count over its repetitions (the machine may be busy),
// and the processor time of the process: four threads that never wait on each other spend
// four times one thread's, however busy the machine is.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration)
                continue;
            const std::string name = run.benchmark_name();
            const double time = run.GetAdjustedRealTime();
            const auto found = times.find(name);
            if (found == times.end() || time < found->second) {
                times[name] = time;
                cpuTimes[name] = run.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
    std::map<std::string, double> cpuTimes;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double one = 0, four = 0, oneCpu = 0, fourCpu = 0;
    for (const auto& [name, time] : reporter.times) {
        if (name.find("BM_Threads/1/") == 0) {
            one = time;
            oneCpu = reporter.cpuTimes[name];
        } else if (name.find("BM_Threads/4/") == 0) {
            four = time;
            fourCpu = reporter.cpuTimes[name];
        }
    }
    if (one > 0 && four > 0)
        std::printf("four threads / one thread, pages per second: %.2f\n", 4 * one / four);
    if (oneCpu > 0 && fourCpu > 0)
        std::printf("processor time per page, four threads / one thread: %.2f\n", fourCpu / (4 * oneCpu));
    benchmark::Shutdown();
    return 0;
}
