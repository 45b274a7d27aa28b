// Peak memory of rendering every page of the corpus at 100 dpi, as whole processes: the
// engine's driver (`pelcaro_bench_cli render`) and `mutool draw` each render one file a
// process. The two run in turn; each round compares the largest peak resident size of the
// driver's processes with the largest of mutool's, and the minimum and median of that ratio
// are printed. --rounds=N sets how many pairs.
#include <algorithm>
#include <string>
#include <vector>

#include "support/corpus_files.h"
#include "support/interleaved_ratio.h"
#include "support/process_run.h"

namespace {

constexpr char kDpi[] = "100";
// The corpus's one file with a user password.
constexpr char kPassword[] = "openpassword";

// The largest peak of the command's processes, one per file (the file last among its
// arguments); negative when one did not run to its end.
double LargestPeak(const std::vector<std::string>& command, const std::vector<std::string>& files) {
    double peak = 0;
    for (const std::string& file : files) {
        std::vector<std::string> arguments = command;
        arguments.push_back(file);
        const double megabytes = bench::ProcessPeakMegabytes(arguments);
        if (megabytes < 0)
            return -1;
        peak = std::max(peak, megabytes);
    }
    return peak;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = bench::RoundsFromArguments(argc, argv);
    const std::vector<std::string> files = bench::PdfFilesBelow(PELCARO_CORPUS_DIR);
    const bench::RatioFigures figures = bench::CompareMeasured(
        "peak memory rendering the corpus at 100 dpi, pelcaro_bench_cli render / mutool draw",
        bench::Kind::kWholeProcess,
        [&] {
            return LargestPeak({PELCARO_BENCH_CLI, "render", "-r", kDpi, "-p", kPassword}, files);
        },
        [&] {
            return LargestPeak({"mutool", "draw", "-q", "-r", kDpi, "-p", kPassword}, files);
        },
        rounds, "MB", 1.0);
    return figures.complete ? 0 : 1;
}
