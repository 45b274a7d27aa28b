// What a user waits for when opening a file with the program: from starting it as a process
// with the file until the first page's pixels are on screen, beside a whole `mutool draw` of
// that page at the width the page view gives it in the program's first window; then the same
// start beside bench_app_start's bare toolkit window drawn, the floor under any window on the
// toolkit. The program writes the moment the frame that holds its first page is drawn (the
// monotonic clock) to the file its environment names, the bare window the moment its first
// frame is drawn; the bench starts each, waits for that file, and stops it.
//
// Then the program's own start with long documents beside a short one: the pages of a
// four-page corpus file repeated by qpdf into one flat page tree of 20, 200 and 2000 pages, so
// that what grows with the page count shows as the ratio to the 20-page file.
//
// Cold runs first drop the program, its libraries, mutool and the PDF from the page cache and
// give the program fresh settings; warm runs keep both. The display is the one the
// environment names (an Xvfb display, say); with none, the program draws offscreen.
// --rounds=N sets how many pairs.
#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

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
constexpr char kRepeatedFile[] = "004-pdflatex-4-pages/pdflatex-4-pages.pdf";
constexpr int kRepeatedPages = 4;
constexpr int kShortDocumentPages = 20;
constexpr std::array<int, 2> kLongDocumentPages = {200, 2000};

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

// The corpus file's pages repeated into one document of the page count; empty when qpdf failed.
std::string RepeatedPages(const std::filesystem::path& folder, int pages) {
    const std::string source = std::string(PELCARO_CORPUS_DIR "/") + kRepeatedFile;
    std::vector<std::string> arguments{"qpdf", "--empty", "--pages"};
    for (int copy = 0; copy < pages / kRepeatedPages; ++copy) {
        arguments.push_back(source);
        arguments.push_back("1-z");
    }
    const std::string file = (folder / (std::to_string(pages) + "-pages.pdf")).string();
    arguments.insert(arguments.end(), {"--", file});
    return bench::RunQpdf(arguments) ? file : std::string();
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const int rounds = bench::RoundsFromArguments(argc, argv);
    const fs::path folder = fs::temp_directory_path() / ("pelcaro-bench-first-page-" + std::to_string(getpid()));
    fs::create_directories(folder / "documents");
    const std::string shortDocument = RepeatedPages(folder / "documents", kShortDocumentPages);
    std::vector<std::pair<int, std::string>> longDocuments;
    for (const int pages : kLongDocumentPages)
        longDocuments.emplace_back(pages, RepeatedPages(folder / "documents", pages));
    for (const bool cold : {false, true}) {
        bench::ProgramRun program(folder / "program", cold);
        bench::ProgramRun toolkitWindow(folder / "toolkit", cold, {PELCARO_TOOLKIT_WINDOW});
        const std::string temperature = cold ? "cold, " : "warm, ";
        for (const char* name : kFiles) {
            const std::string file = std::string(PELCARO_CORPUS_DIR "/") + name;
            const auto firstPage = [&] { return program.Run(startup_marks::kFirstPagePainted, file); };
            bench::CompareMeasured(
                "start to first page painted / mutool draw, " + temperature + name, bench::Kind::kWholeProcess,
                firstPage, [&] { return MutoolDraw(file, cold); }, rounds);
            bench::CompareMeasured(
                "start to first page painted / bare toolkit window drawn, " + temperature + name,
                bench::Kind::kWholeProcess, firstPage,
                [&] { return toolkitWindow.Run(startup_marks::kWindowShown, ""); }, rounds);
        }
        for (const auto& [pages, longDocument] : longDocuments) {
            if (shortDocument.empty() || longDocument.empty())
                continue;
            bench::CompareMeasured(
                "start to first page painted, " + std::to_string(pages) + " pages / " +
                    std::to_string(kShortDocumentPages) + " pages, " + temperature + kRepeatedFile,
                bench::Kind::kWholeProcess, [&] { return program.Run(startup_marks::kFirstPagePainted, longDocument); },
                [&] { return program.Run(startup_marks::kFirstPagePainted, shortDocument); }, rounds);
        }
    }
    fs::remove_all(folder);
    return 0;
}
