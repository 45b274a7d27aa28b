// Pages per second of two runs of the multi-file tasks beside the qpdf command a user would
// pick instead, both as whole processes (the tasks through `pelcaro_bench_tasks`, which runs
// the program's own batch code):
// - combining ten corpus files into one with a bookmark per file, beside
//   `qpdf --empty --object-streams=generate --pages FILES -- OUT` (the task writes object streams too);
// - compressing the three largest corpus files (the "Medium" level), beside
//   `qpdf --recompress-flate --object-streams=generate IN OUT` for each file.
// The "Medium" level also recodes images, which qpdf leaves as they are: that line says
// "different work".
// The two sides run in turn (A B A B ...) after a warm-up pair; the minimum and median of the
// ratio of the tasks' time over qpdf's are printed with each side's pages per second.
// --rounds=N sets how many pairs.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "IPDF_Document.h"
#include "pdsdk.h"
#include "support/interleaved_ratio.h"
#include "support/process_run.h"

namespace {

namespace fs = std::filesystem;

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

const std::vector<std::string> kLargest{
    PELCARO_CORPUS_DIR "/018-base64-image/base64image.pdf",
    PELCARO_CORPUS_DIR "/009-pdflatex-geotopo/GeoTopo-komprimiert.pdf",
    PELCARO_CORPUS_DIR "/023-cmyk-image/cmyk-image.pdf",
};

int PageCount(const std::vector<std::string>& files) {
    int pages = 0;
    for (const std::string& file : files) {
        IPDF_Document* document = PDSDK_NewDocument();
        if (document->LoadFromFile(file.c_str(), 0) == kLoadSuccess)
            pages += document->GetPageCount();
        PDSDK_ReleaseDocument(document);
    }
    return pages;
}

// The command with the files after it.
std::vector<std::string> WithFiles(std::vector<std::string> command, const std::vector<std::string>& files) {
    command.insert(command.end(), files.begin(), files.end());
    return command;
}

// A fresh, empty folder for one run's output.
fs::path Emptied(const fs::path& folder) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

void Compare(const std::string& label, const std::vector<std::string>& files, const bench::Contender& tasks,
             const bench::Contender& qpdf, int rounds) {
    const int pages = PageCount(files);
    const bench::RatioFigures figures =
        bench::CompareInterleaved(label, bench::Kind::kWholeProcess, tasks, qpdf, rounds);
    if (figures.complete)
        std::printf("  %d pages: tasks %.1f pages/s, qpdf %.1f pages/s (medians)\n", pages,
                    pages / figures.medianSecondsA, pages / figures.medianSecondsB);
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = bench::RoundsFromArguments(argc, argv);
    PDF_LoadSDK();
    const fs::path folder = fs::temp_directory_path() / ("pelcaro-bench-batch-" + std::to_string(getpid()));
    const fs::path ours = folder / "tasks";
    const fs::path theirs = folder / "qpdf";

    Compare(
        "combine ten files: pelcaro_bench_tasks combine / qpdf --empty --pages, both with object streams", kTen,
        [&] {
            return bench::RunProcess(WithFiles({PELCARO_BENCH_TASKS, "combine", Emptied(ours).string()}, kTen));
        },
        [&] {
            std::vector<std::string> command =
                WithFiles({"qpdf", "--empty", "--object-streams=generate", "--pages"}, kTen);
            command.insert(command.end(), {"--", (Emptied(theirs) / "combined.pdf").string()});
            return bench::RunQpdf(command);
        },
        rounds);
    Compare(
        "compress three files: pelcaro_bench_tasks compress / qpdf --recompress-flate, one per file, different work",
        kLargest,
        [&] {
            return bench::RunProcess(WithFiles({PELCARO_BENCH_TASKS, "compress", Emptied(ours).string()}, kLargest));
        },
        [&] {
            Emptied(theirs);
            for (size_t i = 0; i < kLargest.size(); ++i)
                if (!bench::RunQpdf({"qpdf", "--recompress-flate", "--object-streams=generate", kLargest[i],
                                     (theirs / ("c" + std::to_string(i) + ".pdf")).string()}))
                    return false;
            return true;
        },
        rounds);
    fs::remove_all(folder);
    PDF_UnLoadSDK();
    return 0;
}
