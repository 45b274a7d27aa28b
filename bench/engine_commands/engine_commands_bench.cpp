// The engine's everyday work as whole processes, the engine's driver beside mutool, the two in
// turn with the minimum and median of their ratio printed:
// - every page of every corpus file drawn at 150 dpi, one file a process:
//   `pelcaro_bench_cli render -r 150` beside `mutool draw -r 150`;
// - the text of the busiest corpus file written to a file:
//   `pelcaro_bench_cli text` beside `mutool draw -F txt`;
// - the engine's process start: the same for the one-line trivial file, whose work is next to
//   nothing beside starting the process and its libraries.
// --rounds=N sets how many pairs.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/corpus_files.h"
#include "support/interleaved_ratio.h"
#include "support/process_run.h"

namespace {

namespace fs = std::filesystem;

constexpr char kDpi[] = "150";
// The corpus's one file with a user password.
constexpr char kPassword[] = "openpassword";
const char kBusiest[] = PELCARO_CORPUS_DIR "/009-pdflatex-geotopo/GeoTopo-komprimiert.pdf";
const char kTrivial[] = PELCARO_CORPUS_DIR "/001-trivial/minimal-document.pdf";

// The command run once for each file (the file last among its arguments). A damaged file makes
// either side exit with an error after drawing what it could, so only a start or an end by a
// signal fails the run.
bool EachFile(const std::vector<std::string>& command, const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        std::vector<std::string> arguments = command;
        arguments.push_back(file);
        if (bench::ProcessExitStatus(arguments) < 0)
            return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = bench::RoundsFromArguments(argc, argv);
    const std::vector<std::string> files = bench::PdfFilesBelow(PELCARO_CORPUS_DIR);
    bench::CompareInterleaved(
        "corpus at 150 dpi, a process a file: pelcaro_bench_cli render / mutool draw", bench::Kind::kWholeProcess,
        [&] {
            return EachFile({PELCARO_BENCH_CLI, "render", "-r", kDpi, "-p", kPassword}, files);
        },
        [&] {
            return EachFile({"mutool", "draw", "-q", "-r", kDpi, "-p", kPassword}, files);
        },
        rounds);

    const fs::path folder = fs::temp_directory_path() / ("pelcaro-bench-commands-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const std::string ourText = (folder / "engine.txt").string();
    const std::string theirText = (folder / "mutool.txt").string();
    bench::CompareInterleaved(
        "text of 009-pdflatex-geotopo: pelcaro_bench_cli text / mutool draw -F txt", bench::Kind::kWholeProcess,
        [&] {
            return bench::RunProcess({PELCARO_BENCH_CLI, "text", kBusiest, ourText});
        },
        [&] {
            return bench::RunProcess({"mutool", "draw", "-q", "-F", "txt", "-o", theirText, kBusiest});
        },
        rounds);
    bench::CompareInterleaved(
        "engine process start, text of 001-trivial: pelcaro_bench_cli text / mutool draw -F txt",
        bench::Kind::kWholeProcess,
        [&] {
            return bench::RunProcess({PELCARO_BENCH_CLI, "text", kTrivial, ourText});
        },
        [&] {
            return bench::RunProcess({"mutool", "draw", "-q", "-F", "txt", "-o", theirText, kTrivial});
        },
        rounds);
    fs::remove_all(folder);
    return 0;
}
