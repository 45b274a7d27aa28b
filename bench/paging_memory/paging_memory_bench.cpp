// What the program keeps in memory over a long file, measured on the program's own process: it
// is started with the 117-page corpus file on the X display the environment names (Xvfb will
// do), and its resident size is read right after the first page is painted, after paging
// through the file to its last page with the Page Down key (a key every kKeyPause, as a reader
// turning pages), and after 15 seconds of idle time. The ratio of the last figure to the first
// is what a reader who paged through the file and paused finds. The program runs with its own
// home and XDG folders in a temporary folder.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "IPDF_Document.h"
#include "base/startup/StartupMarks.h"
#include "pdsdk.h"
#include "support/interleaved_ratio.h"
#include "support/process_run.h"
#include "support/program_start.h"
#include "support/window_keys.h"

namespace {

constexpr char kFile[] = PELCARO_CORPUS_DIR "/009-pdflatex-geotopo/GeoTopo-komprimiert.pdf";
constexpr int kKeysPerPage = 2;  // a page at fit width is taller than the window
constexpr auto kKeyPause = std::chrono::milliseconds(80);
constexpr auto kSettleTime = std::chrono::seconds(2);
constexpr auto kIdleTime = std::chrono::seconds(15);

int PageCount() {
    PDF_LoadSDK();
    IPDF_Document* document = PDSDK_NewDocument();
    const int pages = document->LoadFromFile(kFile, 0) == kLoadSuccess ? document->GetPageCount() : 0;
    PDSDK_ReleaseDocument(document);
    PDF_UnLoadSDK();
    return pages;
}

}  // namespace

int main() {
    namespace fs = std::filesystem;
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "needs an X display (Xvfb will do): the pages are turned with keys\n");
        return 1;
    }
    const int pages = PageCount();
    const fs::path folder = fs::temp_directory_path() / ("pelcaro-bench-paging-" + std::to_string(getpid()));
    bench::ProgramRun program(folder, false);
    if (pages <= 0 || program.Start(startup_marks::kFirstPagePainted, kFile) < 0) {
        std::fprintf(stderr, "the program did not show the first page of %s\n", kFile);
        return 1;
    }
    std::this_thread::sleep_for(kSettleTime);
    const double opened = bench::ResidentMegabytes(program.Process());
    if (!bench::PressKeyInWindowOf(program.Process(), "Next", pages * kKeysPerPage, kKeyPause) ||
        !bench::PressKeyInWindowOf(program.Process(), "End", 1, kKeyPause)) {
        std::fprintf(stderr, "no window of the program to turn the pages in\n");
        return 1;
    }
    std::this_thread::sleep_for(kSettleTime);
    const double paged = bench::ResidentMegabytes(program.Process());
    std::this_thread::sleep_for(kIdleTime);
    const double idle = bench::ResidentMegabytes(program.Process());
    program.Stop();
    fs::remove_all(folder);

    std::printf(
        "program resident MB [%s], %s (%d pages): opened %.1f, paged to the end %.1f, after %lld s idle "
        "%.1f\n",
        bench::KindName(bench::Kind::kWholeProcess), kFile, pages, opened, paged,
        static_cast<long long>(kIdleTime.count()), idle);
    std::printf("idle / opened %.2f, paged / opened %.2f\n", idle / opened, paged / opened);
    return 0;
}
