// From opening a corpus file to its first page painted: the engine's page viewer renders the
// first page at fit width and the view is drawn onto a 32-bit window-format bitmap, as the
// page view paints it. `mutool draw` of the same page at the same width runs in the same
// program for scale (its time includes starting its process); the ratio of each file is
// printed at the end.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "IPDF_Page.h"
#include "IPDF_RenderContext.h"
#include "pdsdk.h"
#include "viewer_fixture.h"

namespace {

constexpr std::array<const char*, 3> kFiles = {
    "009-pdflatex-geotopo/GeoTopo-komprimiert.pdf",
    "003-pdflatex-image/pdflatex-image.pdf",
    "023-cmyk-image/cmyk-image.pdf",
};

std::string CorpusFile(int64_t index) { return std::string(PELCARO_CORPUS_DIR "/") + kFiles[index]; }

// The view's size; the page fills its width less the two side margins.
constexpr int kViewWidth = 900;
constexpr int kViewHeight = 1100;
constexpr int kMargin = 8;
constexpr int kPageWidth = kViewWidth - 2 * kMargin;

void OpenToFirstPagePainted(benchmark::State& state) {
    const std::string path = CorpusFile(state.range(0));
    for (auto _ : state) {
        render_test::DocumentPtr probe = render_test::OpenDocument(path);
        IPDF_Page* first = probe->LoadPage(0);
        const float zoom = static_cast<float>(kPageWidth) / first->GetWidth();
        first->Release();
        ViewerFixture f = OpenViewer(path, kViewerDocumentLayout, ViewSetup(kLayoutContinuous, 1, zoom), kViewWidth,
                                     kViewHeight);
        IPDF_DIBitmap* view = f.viewer->RenderView(0);
        IPDF_DIBitmap* window = PDSDK_NewDIBitmap(kBitmapRgb32, view->GetWidth(), view->GetHeight());
        IPDF_FxgeDevice* device = PDSDK_CreateFxgeDevice();
        device->AttachBitmap(window);
        device->DrawBitmap(view, 0, 0, 0);
        benchmark::DoNotOptimize(window->GetBuffer()[0]);
        device->Release();
        window->Release();
    }
    state.SetLabel(kFiles[state.range(0)]);
}

void MutoolDrawFirstPage(benchmark::State& state) {
    const std::string command = "mutool draw -q -w " + std::to_string(kPageWidth) + " -F pnm -o /dev/null '" +
                                CorpusFile(state.range(0)) + "' 1";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("mutool draw failed");
            return;
        }
    }
    state.SetLabel(kFiles[state.range(0)]);
}

BENCHMARK(OpenToFirstPagePainted)
    ->DenseRange(0, kFiles.size() - 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5);
BENCHMARK(MutoolDrawFirstPage)
    ->DenseRange(0, kFiles.size() - 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5);

// Keeps the best time of each benchmark and file over its repetitions (the machine may be
// busy with other work), so that the ratio of each file can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration)
                continue;
            const std::string key = run.run_name.function_name + "/" + run.run_name.args;
            const double time = run.GetAdjustedRealTime();
            const auto found = times.find(key);
            if (found == times.end() || time < found->second)
                times[key] = time;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (size_t i = 0; i < kFiles.size(); ++i) {
        const std::string arg = std::to_string(i);
        const auto painted = reporter.times.find("OpenToFirstPagePainted/" + arg);
        const auto mutool = reporter.times.find("MutoolDrawFirstPage/" + arg);
        if (painted != reporter.times.end() && mutool != reporter.times.end() && mutool->second > 0)
            std::printf("first page painted / mutool draw, %s: %.2f\n", kFiles[i], painted->second / mutool->second);
    }
    benchmark::Shutdown();
    return 0;
}
