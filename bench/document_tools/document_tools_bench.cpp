// The document tools on real files as whole processes, the engine's driver beside qpdf:
// - `pelcaro_bench_cli optimize` (images to JPEG at 150 dpi above 225 dpi, 1-bit images to
//   CCITT, Flate for unfiltered and LZW streams, unreferenced objects swept, a save with object
//   streams) on the largest corpus files, beside
//   `qpdf --optimize-images --recompress-flate --object-streams=generate`;
// - `pelcaro_bench_cli combine` of ten corpus files with an outline entry per file, beside
//   `qpdf --empty --object-streams=generate --pages FILES -- OUT`: both write object streams.
// The optimizer downsamples and recodes images and sweeps objects where qpdf only recodes what
// it can make smaller: that line says "different work".
// Each pair runs in turn and the minimum and median of the ratio are printed with the sizes of
// the files written; the engine's files are kept when PELCARO_BENCH_KEEP_OUTPUT is set.
// --rounds=N sets how many pairs.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

}  // namespace

int main(int argc, char** argv) {
    const int rounds = bench::RoundsFromArguments(argc, argv);
    for (const std::string& file : kLargest) {
        const std::string engineOut = OutputPath("optimized-" + fs::path(file).stem().string());
        const std::string qpdfOut = OutputPath("qpdf-optimized");
        bench::CompareInterleaved(
            "optimize and save " + fs::path(file).filename().string() + ": pelcaro_bench_cli optimize / qpdf, different work",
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
        "combine ten files with outlines: pelcaro_bench_cli combine / qpdf --empty --pages, both with object streams", bench::Kind::kWholeProcess,
        [&] { return bench::RunProcess(engineArgs); }, [&] { return bench::RunQpdf(qpdfArgs); }, rounds);
    Finish(engineOut, qpdfOut);
    return 0;
}
