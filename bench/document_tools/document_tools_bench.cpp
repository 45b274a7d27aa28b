// The document tools on real files, each beside qpdf started as a process of its own:
// - Optimize (images to JPEG at 150 dpi above 225 dpi, 1-bit images to CCITT, Flate for
//   unfiltered and LZW streams, unreferenced objects swept) and a save with object streams,
//   for the largest corpus files, beside
//   `qpdf --optimize-images --recompress-flate --object-streams=generate`;
// - combining ten corpus files with an outline per file and saving, beside
//   `qpdf --empty --pages FILES -- OUT`.
// Each benchmark reports the size of the file it wrote as the counter "bytes"; the engine's
// files are kept when PELCARO_BENCH_KEEP_OUTPUT is set.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "IPDF_Combinner.h"
#include "IPDF_Creator.h"
#include "IPDF_Document.h"
#include "IPDF_Optimizer.h"
#include "pdsdk.h"
#include "support/engine_handles.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kLargest{
    PELCARO_CORPUS_DIR "/018-base64-image/base64image.pdf",
    PELCARO_CORPUS_DIR "/009-pdflatex-geotopo/GeoTopo-komprimiert.pdf",
    PELCARO_CORPUS_DIR "/023-cmyk-image/cmyk-image.pdf",
};

const std::vector<std::string> kTen{
    PELCARO_CORPUS_DIR "/001-trivial/minimal-document.pdf",
    PELCARO_CORPUS_DIR "/003-pdflatex-image/pdflatex-image.pdf",
    PELCARO_CORPUS_DIR "/004-pdflatex-4-pages/pdflatex-4-pages.pdf",
    PELCARO_CORPUS_DIR "/006-pdflatex-outline/pdflatex-outline.pdf",
    PELCARO_CORPUS_DIR "/010-pdflatex-forms/pdflatex-forms.pdf",
    PELCARO_CORPUS_DIR "/011-google-doc-document/google-doc-document.pdf",
    PELCARO_CORPUS_DIR "/014-outlines/mistitled_outlines_example.pdf",
    PELCARO_CORPUS_DIR "/019-grayscale-image/grayscale-image.pdf",
    PELCARO_CORPUS_DIR "/022-pdfkit/pdfkit.pdf",
    PELCARO_CORPUS_DIR "/026-latex-multicolumn/multicolumn.pdf",
};

std::string OutputPath(const std::string& name) {
    return (fs::temp_directory_path() / ("pelcaro-bench-" + name + ".pdf")).string();
}

void Finish(benchmark::State& state, const std::string& out, bool keepable) {
    std::error_code ec;
    state.counters["bytes"] = static_cast<double>(fs::file_size(out, ec));
    if (!(keepable && std::getenv("PELCARO_BENCH_KEEP_OUTPUT")))
        fs::remove(out, ec);
}

bool RunQpdf(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    int status = 0;
    // qpdf answers 3 for a file it wrote with warnings.
    return posix_spawnp(&child, "qpdf", nullptr, nullptr, argv.data(), environ) == 0 && waitpid(child, &status, 0) == child &&
           WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 3);
}

bool Save(IPDF_Document* document, const std::string& out) {
    pelcaro_test::Released<IPDF_Creator> creator(PDSDK_NewCreator());
    return creator->Attach(document, kCreatorObjectStreams) && creator->SaveToFile(out.c_str(), nullptr, nullptr) == kSaveDone;
}

PdfOptimizeOptions CompressionOptions() {
    PdfOptimizeOptions options{};
    options.colorImageMode = 1;
    options.monoImageMode = 2;
    options.jpegQuality = 75;
    options.targetDpi = 150;
    options.thresholdDpi = 225;
    options.replaceOnlySmaller = 1;
    options.compressUnfiltered = 1;
    options.lzwToFlate = 1;
    options.removeUnreferenced = 1;
    return options;
}

void EngineOptimize(benchmark::State& state) {
    const std::string& file = kLargest[static_cast<size_t>(state.range(0))];
    const std::string out = OutputPath("optimized-" + fs::path(file).stem().string());
    const PdfOptimizeOptions options = CompressionOptions();
    PDF_LoadSDK();
    for (auto _ : state) {
        pelcaro_test::DocumentPtr document(PDSDK_NewDocument());
        pelcaro_test::Released<IPDF_Optimizer> optimizer(PDSDK_NewOptimizer());
        PdfOptimizeResult result{};
        if (document->LoadFromFile(file.c_str(), 0) != kLoadSuccess ||
            optimizer->Optimize(document.get(), &options, &result, nullptr) != kOptimizeDone || !Save(document.get(), out)) {
            state.SkipWithError("the engine did not optimize and save the file");
            break;
        }
    }
    state.SetLabel(fs::path(file).filename().string());
    Finish(state, out, true);
}

void QpdfOptimize(benchmark::State& state) {
    const std::string& file = kLargest[static_cast<size_t>(state.range(0))];
    const std::string out = OutputPath("qpdf-optimized");
    for (auto _ : state) {
        if (!RunQpdf({"qpdf", "--optimize-images", "--recompress-flate", "--object-streams=generate", file, out})) {
            state.SkipWithError("qpdf did not write the file");
            break;
        }
    }
    state.SetLabel(fs::path(file).filename().string());
    Finish(state, out, false);
}

void EngineCombine(benchmark::State& state) {
    const std::string out = OutputPath("combined");
    PDF_LoadSDK();
    for (auto _ : state) {
        pelcaro_test::Released<IPDF_Combinner> combiner(PDSDK_NewPDFCombinner());
        bool accepted = true;
        for (const std::string& file : kTen)
            accepted = accepted && combiner->AddFileUtf8(file.c_str(), fs::path(file).stem().c_str(), nullptr) == 0;
        if (!accepted || combiner->MergeOutlines(1) != 1 || !Save(combiner->GetDocument(), out)) {
            state.SkipWithError("the engine did not combine and save the files");
            break;
        }
    }
    Finish(state, out, true);
}

void QpdfCombine(benchmark::State& state) {
    const std::string out = OutputPath("qpdf-combined");
    std::vector<std::string> args{"qpdf", "--empty", "--pages"};
    args.insert(args.end(), kTen.begin(), kTen.end());
    args.insert(args.end(), {"--", out});
    for (auto _ : state) {
        if (!RunQpdf(args)) {
            state.SkipWithError("qpdf did not write the file");
            break;
        }
    }
    Finish(state, out, false);
}

BENCHMARK(EngineOptimize)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(QpdfOptimize)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(EngineCombine)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(QpdfCombine)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
