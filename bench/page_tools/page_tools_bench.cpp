// The page tools on the corpus file with the most pages as whole processes (the program's own page tools
// through `pelcaro_bench_tasks`), each beside the independent command doing the nearest thing,
// the two run in turn with the minimum and median of their ratio printed:
// - a split into one file per page, beside `qpdf --split-pages`;
// - every page exported as PNG at 96 dpi, beside `pdftoppm -png -r 96`;
// and a split into parts of at most 1 MB inside this process (every part is rewritten once per
// page it takes, so the time grows with the square of the part length), which has no
// counterpart: its minimum and median times are printed. Each line gives the number of files
// each side wrote.
// --rounds=N sets how many rounds.
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "IPDF_Document.h"
#include "base/engine/EngineHandle.h"
#include "pages/SplitEngine.h"
#include "pdsdk.h"
#include "support/interleaved_ratio.h"
#include "support/process_run.h"

namespace {

namespace fs = std::filesystem;

const std::string kLongest = PELCARO_CORPUS_DIR "/009-pdflatex-geotopo/GeoTopo-komprimiert.pdf";

fs::path FreshFolder(const std::string& name) {
    const fs::path folder = fs::temp_directory_path() / ("pelcaro-bench-" + name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

int CountFiles(const fs::path& folder) {
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        files += entry.is_regular_file();
    return files;
}

EngineDocument OpenLongest() {
    PDF_LoadSDK();
    EngineDocument document(PDSDK_NewDocument());
    const std::u16string path = QString::fromStdString(kLongest).toStdU16String();
    if (!document || document->LoadFromFileW(path.c_str(), 0) != kLoadSuccess)
        return nullptr;
    return document;
}

SplitNaming NamingIn(const fs::path& folder) {
    SplitNaming naming;
    naming.folder = QString::fromStdString(folder.string());
    naming.baseName = QStringLiteral("part");
    return naming;
}

// A contender that writes into a fresh folder of its own name; the files of its last run
// are counted into files.
bench::Contender WritingInto(const std::string& name, int* files, std::function<bool(const fs::path&)> run) {
    return [name, files, run = std::move(run)] {
        const fs::path folder = FreshFolder(name);
        const bool done = run(folder);
        *files = CountFiles(folder);
        fs::remove_all(folder);
        return done;
    };
}

void PrintFiles(int filesA, int filesB) { std::printf("  files written: A %d, B %d\n", filesA, filesB); }

// The time of a run without a counterpart: minimum and median over the rounds.
void TimeAlone(const std::string& label, const bench::Contender& run, int rounds) {
    std::vector<double> seconds;
    for (int round = 0; round <= rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        if (!run()) {
            std::printf("%s: failed\n", label.c_str());
            return;
        }
        if (round > 0)  // the first run warms up
            seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::printf("%s: min %.1f ms, median %.1f ms (%d rounds)\n", label.c_str(),
                *std::min_element(seconds.begin(), seconds.end()) * 1000, bench::Median(seconds) * 1000, rounds);
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = bench::RoundsFromArguments(argc, argv);
    EngineDocument document = OpenLongest();
    if (!document) {
        std::fprintf(stderr, "%s does not open\n", kLongest.c_str());
        return 1;
    }
    const QString source = QString::fromStdString(kLongest);
    int filesA = 0;
    int filesB = 0;

    bench::CompareInterleaved(
        "split into one file per page: pelcaro_bench_tasks split / qpdf --split-pages", bench::Kind::kWholeProcess,
        WritingInto("split", &filesA,
                    [](const fs::path& folder) {
                        return bench::RunProcess({PELCARO_BENCH_TASKS, "split", kLongest, folder.string()});
                    }),
        WritingInto("qpdf-split", &filesB,
                    [](const fs::path& folder) {
                        return bench::RunProcess({"qpdf", "--split-pages", kLongest, (folder / "part.pdf").string()});
                    }),
        rounds);
    PrintFiles(filesA, filesB);

    bench::CompareInterleaved(
        "every page as PNG at 96 dpi: pelcaro_bench_tasks export-png / pdftoppm -png -r 96", bench::Kind::kWholeProcess,
        WritingInto("export", &filesA,
                    [](const fs::path& folder) {
                        return bench::RunProcess({PELCARO_BENCH_TASKS, "export-png", kLongest, folder.string()});
                    }),
        WritingInto(
            "pdftoppm", &filesB,
            [](const fs::path& folder) {
                return bench::RunProcess({"pdftoppm", "-png", "-r", "96", kLongest, (folder / "page").string()});
            }),
        rounds);
    PrintFiles(filesA, filesB);

    TimeAlone("split into parts of at most 1 MB [in process]",
              WritingInto("split-size", &filesA,
                          [&](const fs::path& folder) {
                              SplitByFileSize(*document, source, 1, NamingIn(folder));
                              return true;
                          }),
              rounds);
    std::printf("  files written: %d\n", filesA);
    return 0;
}
