// Saving the busiest corpus file with AES-256 (revision 6), as whole processes: the engine's
// driver (`pelcaro_bench_cli encrypt`: open, save to a new file with object streams, as the
// file has them) beside `qpdf --encrypt USER OWNER 256` writing the same file (qpdf keeps
// object streams); then a full rewrite of a few files, `pelcaro_bench_cli rewrite` beside
// `mutool clean -gz`. The two sides run in turn; --rounds=N sets how many pairs. The engine's
// file is kept when PELCARO_BENCH_KEEP_OUTPUT is set.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/interleaved_ratio.h"
#include "support/process_run.h"

namespace {

const char kFile[] = PELCARO_CORPUS_DIR "/009-pdflatex-geotopo/GeoTopo-komprimiert.pdf";
// Files a full rewrite is timed on: the busiest, one with a large image, one with outlines;
// each one both tools write whole (a file whose page tree is lost is not one: mutool drops
// its pages' objects where the engine keeps them).
constexpr const char* kRewrittenFiles[] = {
    "009-pdflatex-geotopo/GeoTopo-komprimiert.pdf",
    "023-cmyk-image/cmyk-image.pdf",
    "014-outlines/mistitled_outlines_example.pdf",
};

std::string OutputPath(const char* name) {
    return (std::filesystem::temp_directory_path() / (std::string("pelcaro-bench-") + name + ".pdf")).string();
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = bench::RoundsFromArguments(argc, argv);
    const std::string engineOut = OutputPath("engine");
    const std::string toolOut = OutputPath("tool");
    bench::CompareInterleaved(
        "AES-256 save: pelcaro_bench_cli encrypt / qpdf --encrypt user owner 256", bench::Kind::kWholeProcess,
        [&] {
            return bench::RunProcess({PELCARO_BENCH_CLI, "encrypt", "user", "owner", kFile, engineOut});
        },
        [&] {
            return bench::RunProcess({"qpdf", "--encrypt", "user", "owner", "256", "--", kFile, toolOut});
        },
        rounds);
    for (const char* file : kRewrittenFiles) {
        const std::string path = std::string(PELCARO_CORPUS_DIR "/") + file;
        bench::CompareInterleaved(
            std::string("full rewrite: pelcaro_bench_cli rewrite / mutool clean -gz, ") + file,
            bench::Kind::kWholeProcess,
            [&] {
                return bench::RunProcess({PELCARO_BENCH_CLI, "rewrite", path, engineOut});
            },
            [&] {
                return bench::RunProcess({"mutool", "clean", "-gz", path, toolOut});
            },
            rounds);
    }
    if (!std::getenv("PELCARO_BENCH_KEEP_OUTPUT"))
        std::filesystem::remove(engineOut);
    std::filesystem::remove(toolOut);
    return 0;
}
