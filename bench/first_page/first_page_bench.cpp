// What a user waits for when opening a file with the program: from starting it as a process
// with the file until the first page's pixels are on screen, beside a whole `mutool draw` of
// that page at the width the page view gives it in the program's first window; then the same
// start beside bench_app_start's bare toolkit window drawn, the floor under any window on the
// toolkit. The program writes the moment the frame that holds its first page is drawn (the
// monotonic clock) to the file its environment names, the bare window the moment its first
// frame is drawn; the bench starts each, waits for that file, and stops it.
//
// Cold runs first drop the program, its libraries, mutool and the PDF from the page cache and
// give the program fresh settings; warm runs keep both. The display is the one the
// environment names (an Xvfb display, say); with none, the program draws offscreen.
// --rounds=N sets how many pairs.
#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>

#include "base/startup/StartupMarks.h"
#include "support/interleaved_ratio.h"
#include "support/process_run.h"
#include "support/program_start.h"

namespace {

constexpr std::array<const char*, 3> kFiles = {
    "009-pdflatex-geotopo/GeoTopo-komprimiert.pdf",
    "003-pdflatex-image/pdflatex-image.pdf",
    "023-cmyk-image/cmyk-image.pdf",
};
// The width the page view gives a page in the program's first window, as mutool draws it.
constexpr int kPageWidth = 884;
constexpr char kMutool[] = "/usr/bin/mutool";

double MutoolDraw(const std::string& file, bool cold) {
    if (cold) {
        bench::DropFromPageCache(kMutool);
        bench::DropFromPageCache(file);
    }
    const double started = bench::MonotonicSeconds();
    if (!bench::RunProcess(
            {kMutool, "draw", "-q", "-w", std::to_string(kPageWidth), "-F", "pnm", "-o", "/dev/null", file, "1"}))
        return -1;
    return bench::MonotonicSeconds() - started;
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const int rounds = bench::RoundsFromArguments(argc, argv);
    const fs::path folder = fs::temp_directory_path() / ("pelcaro-bench-first-page-" + std::to_string(getpid()));
    for (const bool cold : {false, true}) {
        bench::ProgramRun program(folder / "program", cold);
        bench::ProgramRun toolkitWindow(folder / "toolkit", cold, {PELCARO_TOOLKIT_WINDOW});
        const std::string temperature = cold ? "cold, " : "warm, ";
        for (const char* name : kFiles) {
            const std::string file = std::string(PELCARO_CORPUS_DIR "/") + name;
            const auto firstPage = [&] { return program.Run(startup_marks::kFirstPagePainted, file); };
            bench::CompareMeasured("start to first page painted / mutool draw, " + temperature + name,
                                   bench::Kind::kWholeProcess, firstPage, [&] { return MutoolDraw(file, cold); },
                                   rounds);
            bench::CompareMeasured("start to first page painted / bare toolkit window drawn, " + temperature + name,
                                   bench::Kind::kWholeProcess, firstPage,
                                   [&] { return toolkitWindow.Run(startup_marks::kWindowShown, ""); }, rounds);
        }
    }
    fs::remove_all(folder);
    return 0;
}
