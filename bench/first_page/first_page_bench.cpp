// From opening a corpus file to its first page painted by the page view, and `mutool draw`
// of the same page at the same width in the same run, for scale (mutool's time includes
// starting its process). Run it with
// QT_QPA_PLATFORM=offscreen on a machine without a display; it prints the ratio of each file.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/view/view_test_support.h"
#include "view/CVktEdt_PDFView.h"

namespace {

constexpr std::array<const char*, 3> kFiles = {
    "009-pdflatex-geotopo/GeoTopo-komprimiert.pdf",
    "003-pdflatex-image/pdflatex-image.pdf",
    "023-cmyk-image/cmyk-image.pdf",
};

std::string CorpusFile(int64_t index) { return std::string(PELCARO_CORPUS_DIR "/") + kFiles[index]; }

// The page view's size; it opens at fit width, so the page is drawn kViewWidth minus the two
// side margins wide, and mutool draws it that wide too.
constexpr int kViewWidth = 900;
constexpr int kViewHeight = 1100;
constexpr int kPageWidth = kViewWidth - 2 * 8;

void OpenToFirstPagePainted(benchmark::State& state) {
    view_test::StartQtEngineAndTheme();
    const QString path = QString::fromStdString(CorpusFile(state.range(0)));
    for (auto _ : state) {
        view_test::QuietServices services;
        std::unique_ptr<CNorvantaDoc> document = view_test::OpenDocument(path, services);
        if (!document) {
            state.SkipWithError("the corpus file did not open");
            return;
        }
        CVktEdt_PDFView view(document.get(), services.host);
        view.resize(kViewWidth, kViewHeight);
        view.OnInitialUpdate();
        view.grab();
        while (view.IsRendering())
            QCoreApplication::processEvents();
        const QImage painted = view.grab().toImage();
        benchmark::DoNotOptimize(painted.constBits());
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
