// Runs an untrusted program in a sandbox and watches it. The sandbox is bubblewrap with
// every namespace unshared (the network too), user and group 65534, no capabilities, a new
// session, an empty environment but for what the caller sets, /usr read-only, a small
// /tmp and only the work folder bound (its package folder and the two log files
// read-only); a system-call filter keeps it to one process and to local sockets. Memory,
// CPU time, file size and core dumps are limited. Without bubblewrap nothing runs.
//
// The program's stdout and stderr reach the log files through the runner, which keeps at
// most the log limit of each: what is kept is capped, whenever it was written. The runner
// blocks its caller; it checks every 250 ms for the end, the cancel flag, the deadline and
// how much the work folder has grown, and measures the growth once more after the end.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// Why the runner stopped a program; the number is the exit code it reports for it.
enum class SandboxStop : int { None = 0, TimedOut = 1, Cancelled = 2, WaitFailed = 3, LimitExceeded = 4 };

constexpr uint64_t kDefaultDiskBudget = 256u << 20;

struct SandboxLimits {
    uint64_t logBytes = 0x400000;  // kept of stdout and of stderr each
    // What the program may add to its work folder, every file and folder counted at least
    // one block; no one file may grow past it either (RLIMIT_FSIZE).
    uint64_t diskBytes = kDefaultDiskBudget;
    uint64_t addressSpace = 512u << 20;  // RLIMIT_AS
};

struct SandboxRequest {
    std::filesystem::path program;  // inside the work folder
    std::vector<std::string> arguments;
    std::filesystem::path workFolder;      // bound read-write at its own path; the current folder
    std::filesystem::path readOnlyFolder;  // inside the work folder, bound read-only (the package)
    std::vector<std::pair<std::string, std::string>> environment;
    uint32_t timeoutMs = 60000;
    const std::atomic<bool>* cancel = nullptr;
    // Called once per watch round while the program runs.
    std::function<void()> onWatch;
    SandboxLimits limits;
};

struct SandboxOutcome {
    bool ranToEnd = false;  // the program ended by itself
    int exitCode = -1;      // its exit code, the stop reason's number, or -1 when it never ran
    SandboxStop stop = SandboxStop::None;
    std::string message;  // why it did not run to its end
};

// The bubblewrap program the sandbox needs, found only in the system's own places.
std::filesystem::path BubblewrapProgram();

// Runs the program; stdout and stderr go to stdout.txt and stderr.txt in the work folder.
// A program that passes a limit, even just before its end, is reported as stopped by it.
SandboxOutcome RunSandboxedProcess(const SandboxRequest& request);

}  // namespace platform
