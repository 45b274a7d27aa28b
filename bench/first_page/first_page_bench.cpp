// What a user waits for when opening a file with the program: from starting it as a process
// with the file until the first page's pixels are on screen, beside a whole `mutool draw` of
// that page at the width the page view gives it in the program's first window; then the same
// start beside bench_app_start's bare toolkit window drawn, the floor under any window on the
// toolkit. The program writes the moment the frame that holds its first page is drawn (the
// monotonic clock) to the file its environment names, the bare window the moment its first
// frame is drawn; the bench starts each, waits for that file, and stops it.
//
// Then the program's own start with long documents beside a short one: 20, 200 and 2000
// distinct pages put together by qpdf into one flat page tree, so that what grows with the page
// count shows as the ratio to the 20-page file. The pages are those of copies of a 117-page
// corpus file, each copy a file of its own, so that no two pages share an object (a page
// repeated from one file shares its size, contents and resources with its twins and hides what
// reading many pages costs); the objects go into object streams, as a modern writer puts them.
//
// Cold runs first drop the program, its libraries, mutool and the PDF from the page cache and
// give the program fresh settings; warm runs keep both. The display is the one the
// environment names (an Xvfb display, say); with none, the program draws offscreen.
// --rounds=N sets how many pairs.
#include <unistd.h>

#include <algorithm>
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
constexpr char kPagesSource[] = "009-pdflatex-geotopo/GeoTopo-komprimiert.pdf";
constexpr int kPagesSourcePages = 117;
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

// A document of that many distinct pages, the pages of copies of the source in turn; empty when
// qpdf failed.
std::string DistinctPages(const std::filesystem::path& folder, int pages) {
    const std::string source = std::string(PELCARO_CORPUS_DIR "/") + kPagesSource;
    std::vector<std::string> arguments{"qpdf", "--empty", "--object-streams=generate", "--pages"};
    for (int copy = 0, left = pages; left > 0; ++copy, left -= kPagesSourcePages) {
        const std::filesystem::path copied = folder / ("copy-" + std::to_string(copy) + ".pdf");
        std::error_code error;
        std::filesystem::copy_file(source, copied, std::filesystem::copy_options::overwrite_existing, error);
        if (error)
            return {};
        arguments.push_back(copied.string());
        arguments.push_back("1-" + std::to_string(std::min(left, kPagesSourcePages)));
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
    const std::string shortDocument = DistinctPages(folder / "documents", kShortDocumentPages);
    std::vector<std::pair<int, std::string>> longDocuments;
    for (const int pages : kLongDocumentPages)
        longDocuments.emplace_back(pages, DistinctPages(folder / "documents", pages));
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
                    std::to_string(kShortDocumentPages) + " pages, " + temperature + "distinct pages of " +
                    kPagesSource,
                bench::Kind::kWholeProcess, [&] { return program.Run(startup_marks::kFirstPagePainted, longDocument); },
                [&] { return program.Run(startup_marks::kFirstPagePainted, shortDocument); }, rounds);
        }
    }
    fs::remove_all(folder);
    return 0;
}
