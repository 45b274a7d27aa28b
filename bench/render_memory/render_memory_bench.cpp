// Peak memory of rendering every page of the corpus at 100 dpi: the engine renders the files
// one after another in this process (each document released before the next, as a reader
// opens and closes them), and `mutool draw` renders each file in a process of its own. Prints
// the peak resident size of this process beside the largest peak of the mutool processes.
// Run each half alone (--benchmark_filter=Engine, --benchmark_filter=Mutool) or both: the
// mutool figure is that of its children only, the engine figure includes this program.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "IPDF_DIBitmap.h"
#include "IPDF_Document.h"
#include "IPDF_Matrix.h"
#include "IPDF_Page.h"
#include "IPDF_RenderContext.h"
#include "pdsdk.h"

extern char** environ;

namespace {

constexpr int kDpi = 100;
constexpr RenderOptionRecord kOptions{kRenderColorNormal, 0xFFFFFF, 0, kRenderClearType};
// The corpus's one file with a user password.
constexpr char kPassword[] = "openpassword";

std::vector<std::string> CorpusFiles() {
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(PELCARO_CORPUS_DIR, error))
        if (entry.path().extension() == ".pdf")
            files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

void RenderPage(IPDF_Page* page) {
    const int width = std::max(1, static_cast<int>(std::lround(page->GetWidth() * kDpi / 72)));
    const int height = std::max(1, static_cast<int>(std::lround(page->GetHeight() * kDpi / 72)));
    IPDF_DIBitmap* bitmap = PDSDK_NewDIBitmap(kBitmapRgb, width, height);
    bitmap->Clear(0xFFFFFFFF);
    IPDF_Matrix* matrix = PDSDK_NewMatrix(1, 0, 0, 1, 0, 0);
    page->GetDisplayMatrix(matrix, 0, 0, width, height, 0);
    IPDF_RenderContext* context = PDSDK_NewRenderContext();
    context->AddPageLayer(page, matrix);
    context->RenderToBitmap(bitmap, matrix, kOptions);
    benchmark::DoNotOptimize(bitmap->GetBuffer());
    context->Release();
    matrix->Release();
    bitmap->Release();
}

void RenderFile(const std::string& path) {
    IPDF_Document* document = PDSDK_NewDocument();
    if (document->LoadFromFile(path.c_str(), 0) == kLoadPassword) {
        document->SetPassword(kPassword);
        document->LoadFromFile(path.c_str(), 0);
    }
    for (int i = 0; i < document->GetPageCount(); ++i) {
        IPDF_Page* page = document->LoadPage(i);
        RenderPage(page);
        page->Release();
    }
    PDSDK_ReleaseDocument(document);
}

double PeakMegabytes(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
}

void EngineCorpus(benchmark::State& state) {
    const std::vector<std::string> files = CorpusFiles();
    PDF_LoadSDK();
    for (auto _ : state)
        for (const std::string& file : files)
            RenderFile(file);
    state.counters["peak_MB"] = PeakMegabytes(RUSAGE_SELF);
}

void MutoolCorpus(benchmark::State& state) {
    const std::vector<std::string> files = CorpusFiles();
    // MuPDF's warnings go nowhere, as the engine's go to its (unset) log.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        for (const std::string& file : files) {
            std::vector<std::string> args{"mutool", "draw", "-q", "-r", std::to_string(kDpi), "-p", kPassword, file};
            std::vector<char*> argv;
            for (std::string& arg : args)
                argv.push_back(arg.data());
            argv.push_back(nullptr);
            pid_t child = 0;
            int status = 0;
            if (posix_spawnp(&child, "mutool", &quiet, nullptr, argv.data(), environ) != 0 ||
                waitpid(child, &status, 0) != child) {
                state.SkipWithError("mutool did not run");
                break;
            }
        }
    }
    posix_spawn_file_actions_destroy(&quiet);
    state.counters["peak_MB"] = PeakMegabytes(RUSAGE_CHILDREN);
}

BENCHMARK(EngineCorpus)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(MutoolCorpus)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
