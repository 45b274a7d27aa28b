// What the program keeps after its documents close, measured on the program's own process on
// the X display the environment names (Xvfb will do): it is started with no file and its
// resident size read after 15 s idle on the home page; then, three times over, the corpus files
// are opened (handed to it by a second start, as a user's file manager does), every tab is
// visited with Ctrl+Tab, all are closed with Ctrl+W, and the resident size is read after 15 s
// idle again. The files that stop the opening with a question or a message (a password, a
// repaired file) are left out. Printed: the fresh figure, each
// cycle's figures with everything open and after the close, the last close over the fresh
// start, and what each cycle after the first added. The program runs with its own home and
// XDG folders in a temporary folder; --program=PATH measures the program at PATH in place of
// this build's (an earlier build, say).
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/startup/StartupMarks.h"
#include "support/corpus_files.h"
#include "support/interleaved_ratio.h"
#include "support/process_run.h"
#include "support/program_start.h"
#include "support/window_keys.h"

namespace {

constexpr char kProgramFlag[] = "--program=";
constexpr int kCycles = 3;
constexpr auto kSettleTime = std::chrono::seconds(2);
constexpr auto kOpenTimePerFile = std::chrono::milliseconds(300);
constexpr auto kVisitPause = std::chrono::milliseconds(400);
constexpr auto kClosePause = std::chrono::milliseconds(150);
constexpr auto kIdleTime = std::chrono::seconds(15);

// Corpus folders whose file stops the opening with a dialog.
constexpr std::array<std::string_view, 2> kAsking = {"password", "unreadable-meta-data"};

std::vector<std::string> CorpusOpenedWithoutQuestions() {
    std::vector<std::string> files;
    for (std::string& file : bench::PdfFilesBelow(PELCARO_CORPUS_DIR))
        if (std::none_of(kAsking.begin(), kAsking.end(),
                         [&](std::string_view part) { return file.find(part) != std::string::npos; }))
            files.push_back(std::move(file));
    return files;
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "needs an X display (Xvfb will do): the tabs are visited and closed with keys\n");
        return 1;
    }
    const std::vector<std::string> files = CorpusOpenedWithoutQuestions();
    const int count = static_cast<int>(files.size());
    const fs::path folder = fs::temp_directory_path() / ("pelcaro-bench-close-" + std::to_string(getpid()));
    const char* otherBuild = bench::FlagValue(argc, argv, kProgramFlag);
    bench::ProgramRun program(folder, false, otherBuild ? std::vector<std::string>{otherBuild} : bench::ProgramFiles());
    if (files.empty() || program.Start(startup_marks::kWindowShown, "") < 0) {
        std::fprintf(stderr, "the program did not start, or there is no corpus at %s\n", PELCARO_CORPUS_DIR);
        return 1;
    }
    std::this_thread::sleep_for(kSettleTime + kIdleTime);
    const double fresh = bench::ResidentMegabytes(program.Process());
    std::printf("program resident MB [%s], %d corpus files: fresh start after %lld s idle %.1f\n",
                bench::KindName(bench::Kind::kWholeProcess), count, static_cast<long long>(kIdleTime.count()), fresh);
    std::vector<double> closed;
    for (int cycle = 1; cycle <= kCycles; ++cycle) {
        if (!program.StartAnotherCopy(files)) {
            std::fprintf(stderr, "a second start did not hand the files over\n");
            return 1;
        }
        std::this_thread::sleep_for(kSettleTime + kOpenTimePerFile * count);
        if (!bench::PressKeyInWindowOf(program.Process(), "ctrl+Tab", count, kVisitPause)) {
            std::fprintf(stderr, "no window of the program to visit the tabs in\n");
            return 1;
        }
        std::this_thread::sleep_for(kSettleTime);
        const double open = bench::ResidentMegabytes(program.Process());
        bench::PressKeyInWindowOf(program.Process(), "ctrl+w", count, kClosePause);
        std::this_thread::sleep_for(kSettleTime + kIdleTime);
        closed.push_back(bench::ResidentMegabytes(program.Process()));
        std::printf("cycle %d: every tab visited %.1f, all closed after %lld s idle %.1f\n", cycle, open,
                    static_cast<long long>(kIdleTime.count()), closed.back());
        std::fflush(stdout);
    }
    program.Stop();
    fs::remove_all(folder);
    std::printf("closed / fresh %.2f, added a cycle after the first %.1f MB\n", closed.back() / fresh,
                (closed.back() - closed.front()) / (kCycles - 1));
    return 0;
}
