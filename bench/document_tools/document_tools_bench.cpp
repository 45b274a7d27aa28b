// The document tools on real files as whole processes, the engine's driver beside qpdf:
// - `pelcaro_bench_cli optimize` (images to JPEG at 150 dpi above 225 dpi, 1-bit images to
//   CCITT, Flate for unfiltered and LZW streams, unreferenced objects swept, a save with object
//   streams) on the largest corpus files, beside
//   `qpdf --optimize-images --recompress-flate --object-streams=generate`;
// - `pelcaro_bench_cli combine` of ten corpus files with an outline entry per file, beside
//   `qpdf --empty --object-streams=generate --pages FILES -- OUT`: both write object streams;
// - the same for 1000 and 5000 pages: two and ten generated files of 500 pages each (the pages
//   of the busiest corpus file over and over, with a flat page tree as qpdf writes it; each file
//   under a name of its own, so neither side can take two for one), and how each side's time
//   grows from the smaller size to the larger.
// The optimizer downsamples and recodes images and sweeps objects where qpdf only recodes what
// it can make smaller: that line says "different work".
// Each pair runs in turn and the minimum and median of the ratio are printed with the sizes of
// the files written; the engine's files are kept when PELCARO_BENCH_KEEP_OUTPUT is set.
// --rounds=N sets how many pairs.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <filesystem>
#include <string>
#include <vector>

#include "support/interleaved_ratio.h"
#include "support/process_run.h"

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

const char kBusiest[] = PELCARO_CORPUS_DIR "/009-pdflatex-geotopo/GeoTopo-komprimiert.pdf";
// The busiest file's 117 pages four times, then its first 32: 500 pages.
const char kInputRanges[] = "1-z,1-z,1-z,1-z,1-32";
constexpr int kPagesPerInput = 500;
constexpr int kCombinedSizes[] = {1000, 5000};

std::string OutputPath(const std::string& name) {
    return (fs::temp_directory_path() / ("pelcaro-bench-" + name + ".pdf")).string();
}

// Prints the sizes of the two files written and removes them (the engine's is kept when
// PELCARO_BENCH_KEEP_OUTPUT is set).
void Finish(const std::string& engineOut, const std::string& qpdfOut) {
    std::error_code ec;
    const std::uintmax_t engineBytes = fs::file_size(engineOut, ec);
    const std::uintmax_t qpdfBytes = fs::file_size(qpdfOut, ec);
    std::printf("  bytes written: A %ju, B %ju\n", engineBytes, qpdfBytes);
    if (!std::getenv("PELCARO_BENCH_KEEP_OUTPUT"))
        fs::remove(engineOut, ec);
    fs::remove(qpdfOut, ec);
}

// count files of kPagesPerInput pages, written by qpdf, each under its own name; empty when
// they could not be made.
std::vector<std::string> GeneratedInputs(int count) {
    const std::string first = OutputPath("input-0");
    if (!bench::RunQpdf({"qpdf", "--empty", "--pages", kBusiest, kInputRanges, "--", first}))
        return {};
    std::vector<std::string> inputs{first};
    for (int i = 1; i < count; ++i) {
        inputs.push_back(OutputPath("input-" + std::to_string(i)));
        std::error_code ec;
        if (!fs::copy_file(first, inputs.back(), fs::copy_options::overwrite_existing, ec))
            return {};
    }
    return inputs;
}

// Combines the generated inputs into each size in turn and prints how the time of each side
// grows from the first size to the last.
void CompareCombineSizes(int rounds) {
    const std::vector<std::string> generated =
        GeneratedInputs(kCombinedSizes[std::size(kCombinedSizes) - 1] / kPagesPerInput);
    if (generated.empty()) {
        std::printf("combine by size: the generated inputs could not be written\n");
        return;
    }
    std::vector<bench::RatioFigures> figures;
    for (const int pages : kCombinedSizes) {
        const std::vector<std::string> inputs(generated.begin(), generated.begin() + pages / kPagesPerInput);
        const std::string engineOut = OutputPath("combined-" + std::to_string(pages));
        const std::string qpdfOut = OutputPath("qpdf-combined-" + std::to_string(pages));
        std::vector<std::string> engineArgs{PELCARO_BENCH_CLI, "combine", engineOut};
        engineArgs.insert(engineArgs.end(), inputs.begin(), inputs.end());
        std::vector<std::string> qpdfArgs{"qpdf", "--empty", "--object-streams=generate", "--pages"};
        qpdfArgs.insert(qpdfArgs.end(), inputs.begin(), inputs.end());
        qpdfArgs.insert(qpdfArgs.end(), {"--", qpdfOut});
        figures.push_back(bench::CompareInterleaved(
            "combine " + std::to_string(pages) + " pages (" + std::to_string(inputs.size()) +
                " generated files): pelcaro_bench_cli combine / qpdf --empty --pages, both with object streams",
            bench::Kind::kWholeProcess, [&] { return bench::RunProcess(engineArgs); },
            [&] { return bench::RunQpdf(qpdfArgs); }, rounds));
        Finish(engineOut, qpdfOut);
    }
    const bench::RatioFigures& first = figures.front();
    const bench::RatioFigures& last = figures.back();
    if (first.complete && last.complete)
        std::printf("  growth from %d to %d pages (medians): A x%.2f, B x%.2f\n", kCombinedSizes[0],
                    kCombinedSizes[std::size(kCombinedSizes) - 1], last.medianSecondsA / first.medianSecondsA,
                    last.medianSecondsB / first.medianSecondsB);
    std::error_code ec;
    for (const std::string& input : generated)
        fs::remove(input, ec);
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = bench::RoundsFromArguments(argc, argv);
    for (const std::string& file : kLargest) {
        const std::string engineOut = OutputPath("optimized-" + fs::path(file).stem().string());
        const std::string qpdfOut = OutputPath("qpdf-optimized");
        bench::CompareInterleaved(
            "optimize and save " + fs::path(file).filename().string() +
                ": pelcaro_bench_cli optimize / qpdf, different work",
            bench::Kind::kWholeProcess,
            [&] {
                return bench::RunProcess({PELCARO_BENCH_CLI, "optimize", file, engineOut});
            },
            [&] {
                return bench::RunQpdf(
                    {"qpdf", "--optimize-images", "--recompress-flate", "--object-streams=generate", file, qpdfOut});
            },
            rounds);
        Finish(engineOut, qpdfOut);
    }
    const std::string engineOut = OutputPath("combined");
    const std::string qpdfOut = OutputPath("qpdf-combined");
    std::vector<std::string> engineArgs{PELCARO_BENCH_CLI, "combine", engineOut};
    engineArgs.insert(engineArgs.end(), kTen.begin(), kTen.end());
    std::vector<std::string> qpdfArgs{"qpdf", "--empty", "--object-streams=generate", "--pages"};
    qpdfArgs.insert(qpdfArgs.end(), kTen.begin(), kTen.end());
    qpdfArgs.insert(qpdfArgs.end(), {"--", qpdfOut});
    bench::CompareInterleaved(
        "combine ten files with outlines: pelcaro_bench_cli combine / qpdf --empty --pages, both with object streams",
        bench::Kind::kWholeProcess, [&] { return bench::RunProcess(engineArgs); },
        [&] { return bench::RunQpdf(qpdfArgs); }, rounds);
    Finish(engineOut, qpdfOut);
    CompareCombineSizes(rounds);
    return 0;
}
