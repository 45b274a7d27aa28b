#include "platform/sandbox/SandboxedProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <utility>

#include "platform/sandbox/FolderSize.h"
#include "platform/sandbox/SeccompFilter.h"

namespace platform {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kWatchMs = 250;
constexpr auto kSizeCheckInterval = std::chrono::milliseconds(1000);
constexpr const char* kTmpfsBytes = "16777216";
constexpr const char* kNobody = "65534";
// Where the child finds what it was given.
constexpr int kSeccompFd = 3;
constexpr int kStatusFd = 4;

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { Reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    void Reset(int fd = -1) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

int OpenLog(const fs::path& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
}

uint64_t FileBytes(const fs::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 ? static_cast<uint64_t>(status.st_size) : 0;
}

std::vector<std::string> BubblewrapArguments(const SandboxRequest& request) {
    const std::string work = request.workFolder.string();
    std::vector<std::string> arguments = {
        BubblewrapProgram().string(),
        "--unshare-all", "--die-with-parent", "--new-session", "--clearenv", "--cap-drop", "ALL",
        "--uid", kNobody, "--gid", kNobody,
        "--ro-bind", "/usr", "/usr",
        "--symlink", "usr/lib", "/lib", "--symlink", "usr/lib64", "/lib64",
        "--symlink", "usr/bin", "/bin", "--symlink", "usr/sbin", "/sbin",
        "--ro-bind-try", "/etc/ld.so.cache", "/etc/ld.so.cache",
        "--proc", "/proc", "--dev", "/dev",
        "--size", kTmpfsBytes, "--tmpfs", "/tmp",
        "--bind", work, work,
    };
    if (!request.readOnlyFolder.empty())
        arguments.insert(arguments.end(), {"--ro-bind", request.readOnlyFolder.string(), request.readOnlyFolder.string()});
    arguments.insert(arguments.end(), {"--remount-ro", "/", "--chdir", work});
    for (const auto& [name, value] : request.environment)
        arguments.insert(arguments.end(), {"--setenv", name, value});
    arguments.insert(arguments.end(), {"--seccomp", std::to_string(kSeccompFd), "--json-status-fd",
                                       std::to_string(kStatusFd), "--", request.program.string()});
    arguments.insert(arguments.end(), request.arguments.begin(), request.arguments.end());
    return arguments;
}

void SetLimit(int resource, uint64_t value) {
    const rlimit limit{value, value};
    ::setrlimit(resource, &limit);
}

// Only calls that are safe between fork and exec.
[[noreturn]] void StartChild(const std::vector<char*>& argv, char* const* envp, int in, int out, int err,
                             int seccomp, int status, const SandboxRequest& request) {
    ::setpgid(0, 0);
    if (::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 || ::dup2(seccomp, kSeccompFd) < 0 ||
        ::dup2(status, kStatusFd) < 0)
        ::_exit(127);
    ::close_range(kStatusFd + 1, ~0U, 0);
    SetLimit(RLIMIT_AS, request.limits.addressSpace);
    SetLimit(RLIMIT_CPU, request.timeoutMs / 1000 + 2);
    SetLimit(RLIMIT_FSIZE, request.limits.fileSize);
    SetLimit(RLIMIT_CORE, 0);
    ::execve(argv[0], argv.data(), envp);
    ::_exit(127);
}

std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(got));
    return text;
}

struct Watch {
    SandboxStop stop = SandboxStop::None;
    std::string message;
};

// The first limit the running program has passed, if any.
Watch CheckSizes(const SandboxRequest& request, Clock::time_point now, Clock::time_point& lastSizeCheck) {
    const fs::path& work = request.workFolder;
    if (FileBytes(work / "stdout.txt") > request.limits.logBytes ||
        FileBytes(work / "stderr.txt") > request.limits.logBytes)
        return {SandboxStop::LimitExceeded, "the plugin wrote more than 4 MiB of log output and was stopped"};
    if (now - lastSizeCheck < kSizeCheckInterval)
        return {};
    lastSizeCheck = now;
    if (!request.outputFolder.empty() &&
        MeasureFolder(request.outputFolder, request.limits.outputBytes) > request.limits.outputBytes)
        return {SandboxStop::LimitExceeded, "the plugin's output passed its limit (2 GiB) and it was stopped"};
    if (MeasureFolder(work, request.limits.workBytes) > request.limits.workBytes)
        return {SandboxStop::LimitExceeded, "the plugin's work folder passed its limit (8 GiB) and it was stopped"};
    return {};
}

}  // namespace

fs::path BubblewrapProgram() {
    for (const char* candidate : {"/usr/bin/bwrap", "/bin/bwrap"}) {
        struct stat status {};
        if (::stat(candidate, &status) == 0 && S_ISREG(status.st_mode) && (status.st_mode & S_IXUSR))
            return candidate;
    }
    return {};
}

SandboxOutcome RunSandboxedProcess(const SandboxRequest& request) {
    SandboxOutcome outcome;
    if (BubblewrapProgram().empty()) {
        outcome.message = "bubblewrap (bwrap) is not installed: task plugins never run without their sandbox";
        return outcome;
    }
    const Descriptor out(OpenLog(request.workFolder / "stdout.txt"));
    const Descriptor err(OpenLog(request.workFolder / "stderr.txt"));
    const Descriptor in(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    if (out.Get() < 0 || err.Get() < 0 || in.Get() < 0) {
        outcome.message = "cannot create the sandbox's stdout/stderr files";
        return outcome;
    }
    const Descriptor seccomp(WriteTaskSeccompFilter());
    if (seccomp.Get() < 0) {
        outcome.message = "cannot build the sandbox's system-call filter: refusing to run without it";
        return outcome;
    }
    int statusPipe[2];
    if (::pipe2(statusPipe, O_CLOEXEC) != 0) {
        outcome.message = "cannot create the sandbox's status pipe";
        return outcome;
    }
    const Descriptor statusRead(statusPipe[0]);
    Descriptor statusWrite(statusPipe[1]);

    std::vector<std::string> arguments = BubblewrapArguments(request);
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    char path[] = "PATH=/usr/bin:/bin";
    char* envp[] = {path, nullptr};

    const pid_t pid = ::fork();
    if (pid < 0) {
        outcome.message = "cannot start the sandbox";
        return outcome;
    }
    if (pid == 0)
        StartChild(argv, envp, in.Get(), out.Get(), err.Get(), seccomp.Get(), statusWrite.Get(), request);
    statusWrite.Reset();
    const Descriptor processFd(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));

    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(request.timeoutMs);
    Clock::time_point lastSizeCheck{};
    Watch watch;
    int status = 0;
    for (;;) {
        if (processFd.Get() >= 0) {
            pollfd ready{processFd.Get(), POLLIN, 0};
            ::poll(&ready, 1, kWatchMs);
        } else {
            ::usleep(kWatchMs * 1000);
        }
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid)
            break;
        if (ended < 0) {
            watch = {SandboxStop::WaitFailed, "waiting for the plugin's process failed"};
            break;
        }
        const Clock::time_point now = Clock::now();
        if (request.cancel && request.cancel->load()) {
            watch = {SandboxStop::Cancelled, "the task was cancelled"};
            break;
        }
        if (now >= deadline) {
            watch = {SandboxStop::TimedOut, "the plugin ran out of time and was stopped"};
            break;
        }
        if (request.onWatch)
            request.onWatch();
        watch = CheckSizes(request, now, lastSizeCheck);
        if (watch.stop != SandboxStop::None)
            break;
    }
    if (watch.stop != SandboxStop::None) {
        // The sandbox dies with bubblewrap, and its namespace with its first process.
        ::kill(pid, SIGKILL);
        if (watch.stop != SandboxStop::WaitFailed)
            ::waitpid(pid, &status, 0);
        outcome.stop = watch.stop;
        outcome.exitCode = static_cast<int>(watch.stop);
        outcome.message = watch.message;
        return outcome;
    }
    // bubblewrap reports the program's start on the status descriptor; without it the
    // sandbox itself failed (its reason is in stderr.txt).
    if (ReadAll(statusRead.Get()).find("\"child-pid\"") == std::string::npos) {
        outcome.message = "the sandbox could not start (see stderr.txt in the work folder)";
        return outcome;
    }
    outcome.ranToEnd = true;
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return outcome;
}

}  // namespace platform
