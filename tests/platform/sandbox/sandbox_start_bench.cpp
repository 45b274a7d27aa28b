// How long an empty task takes from start to exit in the sandbox, beside a bare bubblewrap
// run of the same program: what the runner adds (filter, limits, watch loop).
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/sandbox/SandboxedProcess.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
// Both means divide by this one count, and the runs follow one another without overlap, so a mean
// is the whole of one start-to-exit cycle.
constexpr int kRuns = 20;

// The double-based duration keeps the fraction: 1,500,000 ns comes out as 1.5, where a cast to
// whole milliseconds would give 1.
double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

double BareBubblewrap(const fs::path& program) {
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kRuns; ++i) {
        const pid_t pid = fork();
        if (pid == 0) {
            // The program lies outside /usr, so it needs a bind of its own; the two symlinks let
            // its loader and libraries be found through the bound /usr.
            execl("/usr/bin/bwrap", "bwrap", "--unshare-all", "--ro-bind", "/usr", "/usr", "--symlink", "usr/lib64",
                  "/lib64", "--symlink", "usr/lib", "/lib", "--ro-bind", program.c_str(), program.c_str(),
                  program.c_str(), "none", static_cast<char*>(nullptr));
            // Reached only if execl fails. _exit keeps the child from flushing stdio buffers
            // copied from the parent.
            _exit(127);
        }
        waitpid(pid, nullptr, 0);
    }
    return Milliseconds(Clock::now() - start) / kRuns;
}

double Runner(const fs::path& work) {
    platform::SandboxRequest request;
    request.program = work / "pkg/task";
    request.arguments = {"none"};
    request.workFolder = work;
    request.readOnlyFolder = work / "pkg";
    request.timeoutMs = 10000;
    // The request is filled in before the clock starts, so building its paths and strings is not
    // measured.
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kRuns; ++i)
        platform::RunSandboxedProcess(request);
    return Milliseconds(Clock::now() - start) / kRuns;
}

}  // namespace

int main() {
    char pattern[] = "/tmp/pelcaro-bench-XXXXXX";
    const fs::path work = mkdtemp(pattern);
    fs::create_directories(work / "pkg");
    fs::copy_file(HOSTILE_TASK, work / "pkg/task");
    std::printf("empty task, start to exit (mean of %d):\n", kRuns);
    std::printf("  bare bwrap             %8.2f ms\n", BareBubblewrap(work / "pkg/task"));
    std::printf("  RunSandboxedProcess    %8.2f ms\n", Runner(work));
    fs::remove_all(work);
    return 0;
}
