// A text watermark on every page of the largest corpus file, as whole processes:
// - the engine's driver, `pelcaro_bench_cli watermark`: load, stamp through the page designer
//   page by page (parse, add, regenerate the content), save;
// - `qpdf FILE --overlay MARK --repeat=1 -- OUT` with a one-page PDF of the same watermark
//   that the driver made once beforehand (`pelcaro_bench_cli blank-watermark`).
// The driver parses and writes each page's content again where qpdf adds the mark as one more
// form: the line says "different work".
// The two run in turn and the minimum and median of their ratio are printed, with the size of
// the file each wrote; --rounds=N sets how many pairs.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "support/interleaved_ratio.h"
#include "support/process_run.h"

namespace {

namespace fs = std::filesystem;

const std::string kLargest = PELCARO_CORPUS_DIR "/009-pdflatex-geotopo/GeoTopo-komprimiert.pdf";

std::string OutputPath(const std::string& name) {
    return (fs::temp_directory_path() / ("pelcaro-bench-" + name + ".pdf")).string();
}

std::uintmax_t SizeOf(const std::string& path) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    return ec ? 0 : size;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = bench::RoundsFromArguments(argc, argv);
    const std::string mark = OutputPath("one-page-watermark");
    const std::string engineOut = OutputPath("watermarked");
    const std::string qpdfOut = OutputPath("qpdf-watermarked");
    if (!bench::RunProcess({PELCARO_BENCH_CLI, "blank-watermark", mark})) {
        std::fprintf(stderr, "the engine did not make the one-page watermark\n");
        return 1;
    }
    const bench::RatioFigures figures = bench::CompareInterleaved(
        "watermark on every page of " + fs::path(kLargest).filename().string() +
            ": pelcaro_bench_cli watermark / qpdf --overlay, different work",
        bench::Kind::kWholeProcess,
        [&] {
            return bench::RunProcess({PELCARO_BENCH_CLI, "watermark", kLargest, engineOut});
        },
        [&] {
            return bench::RunQpdf({"qpdf", kLargest, "--overlay", mark, "--repeat=1", "--", qpdfOut});
        },
        rounds);
    std::printf("  bytes written: A %ju, B %ju\n", SizeOf(engineOut), SizeOf(qpdfOut));
    std::error_code ec;
    for (const std::string& path : {mark, engineOut, qpdfOut})
        fs::remove(path, ec);
    return figures.complete ? 0 : 1;
}
