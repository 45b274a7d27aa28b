// Peak memory of rendering every page of the corpus at 100 dpi: the engine renders the files
// one after another in a process of its own (each document released before the next, as a
// reader opens and closes them), and `mutool draw` renders each file in a process of its own.
// The two run in turn; each round compares the engine process's peak resident size with the
// largest peak of the mutool processes, and the minimum and median of that ratio are printed.
// --rounds=N sets how many pairs.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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
#include "support/interleaved_ratio.h"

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

// The peak resident size of a child that ended, in megabytes; negative when it did not run
// to its end (mutool exits with an error for a damaged file it still drew what it could of).
double ChildPeakMegabytes(pid_t child) {
    int status = 0;
    rusage usage{};
    if (child <= 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status))
        return -1;
    return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
}

// The engine renders every file in a process of its own, started from this one before it
// ever started the engine, so that each run's peak is its own.
double EngineCorpus(const std::vector<std::string>& files) {
    const pid_t child = fork();
    if (child == 0) {
        PDF_LoadSDK();
        for (const std::string& file : files)
            RenderFile(file);
        _exit(0);
    }
    return ChildPeakMegabytes(child);
}

// The largest peak of the mutool processes, one per file.
double MutoolCorpus(const std::vector<std::string>& files) {
    // MuPDF's warnings go nowhere, as the engine's go to its (unset) log.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    double peak = 0;
    for (const std::string& file : files) {
        std::vector<std::string> args{"mutool", "draw", "-q", "-r", std::to_string(kDpi), "-p", kPassword, file};
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        pid_t child = 0;
        if (posix_spawnp(&child, "mutool", &quiet, nullptr, argv.data(), environ) != 0)
            child = -1;
        const double megabytes = ChildPeakMegabytes(child);
        if (megabytes < 0) {
            peak = -1;
            break;
        }
        peak = std::max(peak, megabytes);
    }
    posix_spawn_file_actions_destroy(&quiet);
    return peak;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = bench::RoundsFromArguments(argc, argv);
    const std::vector<std::string> files = CorpusFiles();
    const bench::RatioFigures figures = bench::CompareMeasured(
        "peak memory rendering the corpus at 100 dpi, engine / mutool draw", [&] { return EngineCorpus(files); },
        [&] { return MutoolCorpus(files); }, rounds, "MB", 1.0);
    return figures.complete ? 0 : 1;
}
