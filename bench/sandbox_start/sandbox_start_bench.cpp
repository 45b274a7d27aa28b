// How long an empty task takes from start to exit in the sandbox, beside a bare bubblewrap
// run of the same program: what the runner adds (filter, limits, watch loop). The two are run
// in turn, round after round, and the ratio of each round is kept, so a machine that slows
// down halfway slows both sides alike.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sandbox/SandboxedProcess.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr int kRounds = 20;

double Milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

double BareBubblewrap(const fs::path& program) {
    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execl("/usr/bin/bwrap", "bwrap", "--unshare-all", "--ro-bind", "/usr", "/usr", "--symlink", "usr/lib64",
              "/lib64", "--symlink", "usr/lib", "/lib", "--ro-bind", program.c_str(), program.c_str(), program.c_str(),
              "none", static_cast<char*>(nullptr));
        _exit(127);
    }
    waitpid(pid, nullptr, 0);
    return Milliseconds(Clock::now() - start);
}

double Runner(const platform::SandboxRequest& request) {
    const Clock::time_point start = Clock::now();
    platform::RunSandboxedProcess(request);
    return Milliseconds(Clock::now() - start);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace

int main() {
    char pattern[] = "/tmp/pelcaro-bench-XXXXXX";
    const fs::path work = mkdtemp(pattern);
    fs::create_directories(work / "pkg");
    fs::copy_file(EMPTY_TASK, work / "pkg/task");
    platform::SandboxRequest request;
    request.program = work / "pkg/task";
    request.arguments = {"none"};
    request.workFolder = work;
    request.readOnlyFolder = work / "pkg";
    request.timeoutMs = 10000;

    std::vector<double> bare, runner, ratio;
    for (int round = 0; round < kRounds; ++round) {
        // Every other round the runner goes first, so neither side always runs warm.
        double b = 0, r = 0;
        if (round % 2) {
            r = Runner(request);
            b = BareBubblewrap(work / "pkg/task");
        } else {
            b = BareBubblewrap(work / "pkg/task");
            r = Runner(request);
        }
        bare.push_back(b);
        runner.push_back(r);
        ratio.push_back(r / b);
    }
    fs::remove_all(work);
    std::printf("empty task, start to exit, %d interleaved rounds   min       median\n", kRounds);
    std::printf("  bare bwrap                                %8.2f ms %8.2f ms\n",
                *std::min_element(bare.begin(), bare.end()), Median(bare));
    std::printf("  RunSandboxedProcess                       %8.2f ms %8.2f ms\n",
                *std::min_element(runner.begin(), runner.end()), Median(runner));
    std::printf("  runner / bare                             %8.2f    %8.2f\n",
                *std::min_element(ratio.begin(), ratio.end()), Median(ratio));
    return 0;
}
