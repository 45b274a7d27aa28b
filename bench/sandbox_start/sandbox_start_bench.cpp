// How long an empty task takes from start to exit in the sandbox, beside a bare bubblewrap
// run of the same program: what the runner adds (filter, limits, watch loop). Each side starts
// the task as a process of its own and waits for its end; the two run in turn after a warm-up
// pair, and the minimum and median of the ratio runner / bare are printed. --rounds=N sets
// how many pairs.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/sandbox/SandboxedProcess.h"
#include "support/interleaved_ratio.h"

namespace {

namespace fs = std::filesystem;

bool BareBubblewrap(const fs::path& program) {
    const pid_t pid = fork();
    if (pid == 0) {
        execl("/usr/bin/bwrap", "bwrap", "--unshare-all", "--ro-bind", "/usr", "/usr", "--symlink", "usr/lib64",
              "/lib64", "--symlink", "usr/lib", "/lib", "--ro-bind", program.c_str(), program.c_str(), program.c_str(),
              "none", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = bench::RoundsFromArguments(argc, argv);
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

    bench::CompareInterleaved(
        "empty task, start to exit: RunSandboxedProcess / bare bwrap", bench::Kind::kWholeProcess,
        [&] {
            platform::RunSandboxedProcess(request);
            return true;
        },
        [&] { return BareBubblewrap(work / "pkg/task"); }, rounds);
    fs::remove_all(work);
    return 0;
}
