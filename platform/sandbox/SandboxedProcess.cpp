/*
 * Runs a program inside bubblewrap and turns its end into one outcome: finished, stopped for a
 * reason, or not started. The log files, pipes, system-call filter and argument list are prepared
 * first, and a failure there returns a message before anything runs. After the fork the child puts
 * its descriptors in place and executes bubblewrap, while the parent loops over output, exit,
 * cancellation, deadline and disk use. A Watch carries the reason for an early stop out of that
 * loop; the code after it then drains what is left or kills the sandbox.
 */
#include "platform/sandbox/SandboxedProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <utility>

#include "platform/sandbox/FolderSize.h"
#include "platform/sandbox/SeccompFilter.h"

namespace platform {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Serves as the longest sleep of a poll, and so as the delay before a cancellation or deadline is
// noticed, and as the least time between two measures of the folder.
constexpr int kWatchMs = 250;
constexpr auto kWatchInterval = std::chrono::milliseconds(kWatchMs);
// Large enough for any folder the caller prepares; no measure stops early below it.
constexpr uint64_t kUnmeasuredLimit = uint64_t{1} << 62;
constexpr const char* kStdoutName = "stdout.txt";
constexpr const char* kStderrName = "stderr.txt";
constexpr const char* kTmpfsBytes = "16777216";
constexpr const char* kNobody = "65534";
// Where the child finds what it was given.
constexpr int kSeccompFd = 3;
// Must stay the highest descriptor handed over: StartChild closes everything above it.
constexpr int kStatusFd = 4;

// Sole owner of a file descriptor, with -1 for none. Copying is deleted because two owners would
// close the same number twice, perhaps after it was given to another file.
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

// O_NOFOLLOW makes the open fail when the log's name is a symbolic link, so the log is not written
// elsewhere. Reading is allowed too because FirstLine reads the error log back.
int OpenLog(const fs::path& path) {
    return ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
}

// Whole mebibytes are shortened: 8388608 gives "8 MiB", while 1000 gives "1000 bytes".
std::string SizeText(uint64_t bytes) {
    constexpr uint64_t kMiB = 1u << 20;
    return bytes % kMiB == 0 ? std::to_string(bytes / kMiB) + " MiB" : std::to_string(bytes) + " bytes";
}

std::string LogLimitMessage(const SandboxLimits& limits) {
    return "the plugin wrote more than " + SizeText(limits.logBytes) + " of log output and was stopped";
}

std::string DiskLimitMessage(const SandboxLimits& limits) {
    return "the plugin wrote more than its disk budget of " + SizeText(limits.diskBytes) + " and was stopped";
}

// bubblewrap carries out its mounts in the order given, so a later one covers an earlier one at
// the same place. The work folder keeps its outside path inside the sandbox, so paths built from
// it mean the same on both sides.
std::vector<std::string> BubblewrapArguments(const SandboxRequest& request) {
    const std::string work = request.workFolder.string();
    std::vector<std::string> arguments = {
        BubblewrapProgram().string(),
        "--unshare-all",
        "--die-with-parent",
        "--new-session",
        "--clearenv",
        "--cap-drop",
        "ALL",
        "--uid",
        kNobody,
        "--gid",
        kNobody,
        "--ro-bind",
        "/usr",
        "/usr",
        "--symlink",
        "usr/lib",
        "/lib",
        "--symlink",
        "usr/lib64",
        "/lib64",
        "--symlink",
        "usr/bin",
        "/bin",
        "--symlink",
        "usr/sbin",
        "/sbin",
        "--ro-bind-try",
        "/etc/ld.so.cache",
        "/etc/ld.so.cache",
        "--proc",
        "/proc",
        "--dev",
        "/dev",
        "--size",
        kTmpfsBytes,
        "--tmpfs",
        "/tmp",
        "--bind",
        work,
        work,
    };
    // The logs hold only what the runner kept; the program writes them only through its pipes.
    for (const char* log : {kStdoutName, kStderrName}) {
        // These must follow the bind of the work folder, which would otherwise cover them and
        // leave the logs writable. The files must exist by now, as a bind needs its source.
        const std::string path = (request.workFolder / log).string();
        arguments.insert(arguments.end(), {"--ro-bind", path, path});
    }
    if (!request.readOnlyFolder.empty())
        arguments.insert(arguments.end(),
                         {"--ro-bind", request.readOnlyFolder.string(), request.readOnlyFolder.string()});
    // The remount touches the root mount alone, so the work folder and /tmp stay writable. It
    // comes after the binds because their mount points still have to be created in the root.
    arguments.insert(arguments.end(), {"--remount-ro", "/", "--chdir", work});
    // Has to come after --clearenv, which would wipe these values.
    for (const auto& [name, value] : request.environment)
        arguments.insert(arguments.end(), {"--setenv", name, value});
    // The "--" keeps the program and its arguments from being read as options of bubblewrap.
    arguments.insert(arguments.end(), {"--seccomp", std::to_string(kSeccompFd), "--json-status-fd",
                                       std::to_string(kStatusFd), "--", request.program.string()});
    arguments.insert(arguments.end(), request.arguments.begin(), request.arguments.end());
    return arguments;
}

// The soft and the hard limit are the same, so an unprivileged process cannot raise its limit
// again.
void SetLimit(int resource, uint64_t value) {
    const rlimit limit{value, value};
    ::setrlimit(resource, &limit);
}

// Only calls that are safe between fork and exec.
[[noreturn]] void StartChild(const std::vector<char*>& argv, char* const* envp, int in, int out, int err, int seccomp,
                             int status, const SandboxRequest& request) {
    ::setpgid(0, 0);
    // Copies made by dup2 do not carry the close-on-exec flag of their sources, which is how these
    // five outlive the exec.
    if (::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 || ::dup2(seccomp, kSeccompFd) < 0 ||
        ::dup2(status, kStatusFd) < 0)
        ::_exit(127);
    ::close_range(kStatusFd + 1, ~0U, 0);
    // Resource limits survive exec and are inherited by children, so they set here bind bubblewrap
    // and the program below it.
    SetLimit(RLIMIT_AS, request.limits.addressSpace);
    // Whole seconds of processor time with two to spare: 30000 ms gives 32. The parent's deadline
    // therefore normally comes first for a single busy thread.
    SetLimit(RLIMIT_CPU, request.timeoutMs / 1000 + 2);
    // One byte over the budget: a file that reaches it has passed it, which the measure sees.
    SetLimit(RLIMIT_FSIZE, request.limits.diskBytes + 1);
    SetLimit(RLIMIT_CORE, 0);
    ::execve(argv[0], argv.data(), envp);
    ::_exit(127);
}

// Blocks until each write end of the pipe is closed, so the caller must have closed its own.
std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(got));
    return text;
}

// Reads at offset 0 with pread because the log's own offset stands at the end of what was written.
// A line is cut at 255 bytes; an empty file or a failed read gives an empty text.
std::string FirstLine(int fd) {
    char text[256] = {};
    const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
    const std::string line(text, got > 0 ? static_cast<size_t>(got) : 0);
    return line.substr(0, line.find('\n'));
}

// A write may take only part of the bytes, so the rest is tried again from where it stopped.
bool WriteAll(int fd, const char* bytes, size_t count) {
    while (count > 0) {
        const ssize_t put = ::write(fd, bytes, count);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        bytes += put;
        count -= static_cast<size_t>(put);
    }
    return true;
}

// One of the program's output streams: the pipe it writes and the log file that keeps at
// most the log limit of it.
struct LogStream {
    Descriptor pipe;
    Descriptor file;
    // Never passes the limit, provided each Drain gets the same one; that keeps limit - kept from
    // wrapping around.
    uint64_t kept = 0;

    bool Open() const { return pipe.Get() >= 0; }

    // Moves what the pipe holds into the file; false as soon as the program has written more
    // than limit bytes. The pipe closes at its end.
    bool Drain(uint64_t limit) {
        char buffer[65536];
        while (Open()) {
            const ssize_t got = ::read(pipe.Get(), buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            // The pipe is empty for now but still has a writer, so it stays open for the next
            // round.
            if (got < 0 && errno == EAGAIN)
                return true;
            // End of stream and a read error both close the pipe; its descriptor becomes -1, which
            // poll ignores.
            if (got <= 0) {
                pipe.Reset();
                return true;
            }
            const uint64_t room = limit - kept;
            // With a limit of 1000 and 900 kept, a read of 300 stores 100 and reports the excess,
            // while a read of 100 fills the log exactly and is still allowed.
            const size_t keep = static_cast<size_t>(std::min<uint64_t>(room, static_cast<uint64_t>(got)));
            WriteAll(file.Get(), buffer, keep);
            kept += keep;
            if (static_cast<uint64_t>(got) > room)
                return false;
        }
        return true;
    }
};

// Reads what the streams still hold once the program has ended: up to their ends, or until
// nothing came for a while.
bool DrainToEnd(LogStream& out, LogStream& err, uint64_t limit) {
    while (out.Open() || err.Open()) {
        pollfd ready[2] = {{out.pipe.Get(), POLLIN, 0}, {err.pipe.Get(), POLLIN, 0}};
        // A process that outlives the program may still hold a write end, so the end of the stream
        // might not come; a quiet interval is enough to finish.
        if (::poll(ready, 2, kWatchMs) <= 0)
            return true;
        if (!out.Drain(limit) || !err.Drain(limit))
            return false;
    }
    return true;
}

// SandboxStop::None means that the program ended by itself and there is no message.
struct Watch {
    SandboxStop stop = SandboxStop::None;
    std::string message;
};

// Whether the work folder has grown past the disk budget since the program started.
bool PassedDiskBudget(const SandboxRequest& request, uint64_t before) {
    // With 10 MiB there before and a budget of 50 MiB, the folder may reach 60 MiB. The logs lie
    // in the same folder, so their growth counts too, and a tree that cannot be measured counts as
    // over.
    const uint64_t allowed = before + request.limits.diskBytes;
    return MeasureFolder(request.workFolder, allowed) > allowed;
}

}  // namespace

// Looks at fixed places instead of searching PATH, and gives an empty path when neither holds an
// executable regular file.
fs::path BubblewrapProgram() {
    for (const char* candidate : {"/usr/bin/bwrap", "/bin/bwrap"}) {
        struct stat status {};
        if (::stat(candidate, &status) == 0 && S_ISREG(status.st_mode) && (status.st_mode & S_IXUSR))
            return candidate;
    }
    return {};
}

// Blocks until the program has ended or was stopped. Only the last return sets ranToEnd; a failed
// setup is told by its message, an early end by outcome.stop.
SandboxOutcome RunSandboxedProcess(const SandboxRequest& request) {
    SandboxOutcome outcome;
    if (BubblewrapProgram().empty()) {
        outcome.message = "bubblewrap (bwrap) is not installed: task plugins never run without their sandbox";
        return outcome;
    }
    LogStream out, err;
    out.file.Reset(OpenLog(request.workFolder / kStdoutName));
    err.file.Reset(OpenLog(request.workFolder / kStderrName));
    const Descriptor in(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    // Stays at -1 when pipe2 fails, so the joint check below catches it.
    int outPipe[2] = {-1, -1};
    int errPipe[2] = {-1, -1};
    if (::pipe2(outPipe, O_CLOEXEC) == 0)
        out.pipe.Reset(outPipe[0]);
    if (::pipe2(errPipe, O_CLOEXEC) == 0)
        err.pipe.Reset(errPipe[0]);
    Descriptor outWrite(outPipe[1]);
    Descriptor errWrite(errPipe[1]);
    if (out.file.Get() < 0 || err.file.Get() < 0 || in.Get() < 0 || !out.Open() || !err.Open()) {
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
    // What the caller put in the work folder is not the program's to answer for.
    const uint64_t before = MeasureFolder(request.workFolder, kUnmeasuredLimit);

    std::vector<std::string> arguments = BubblewrapArguments(request);
    std::vector<char*> argv;
    // The pointers lead into arguments, which must not change until the child has executed.
    // Building them before the fork spares the child any allocation.
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    // This is the environment of bubblewrap itself; the program gets the request's variables
    // through --setenv.
    char path[] = "PATH=/usr/bin:/bin";
    char* envp[] = {path, nullptr};

    const pid_t pid = ::fork();
    if (pid < 0) {
        outcome.message = "cannot start the sandbox";
        return outcome;
    }
    if (pid == 0)
        StartChild(argv, envp, in.Get(), outWrite.Get(), errWrite.Get(), seccomp.Get(), statusWrite.Get(), request);
    // While the parent held a write end, the pipes would never report their end and ReadAll would
    // wait forever.
    statusWrite.Reset();
    outWrite.Reset();
    errWrite.Reset();
    for (const LogStream* stream : {&out, &err})
        ::fcntl(stream->pipe.Get(), F_SETFL, O_NONBLOCK);
    // Becomes readable when the process exits, which wakes the poll at once. Should the call fail,
    // poll skips the -1 and the exit is noticed at the next timeout.
    const Descriptor processFd(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));

    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(request.timeoutMs);
    Clock::time_point nextWatch = Clock::now() + kWatchInterval;
    const uint64_t logLimit = request.limits.logBytes;
    Watch watch;
    int status = 0;
    for (;;) {
        pollfd ready[3] = {{processFd.Get(), POLLIN, 0}, {out.pipe.Get(), POLLIN, 0}, {err.pipe.Get(), POLLIN, 0}};
        ::poll(ready, 3, kWatchMs);
        // Draining comes before the check for exit, so output past the limit is reported even when
        // the program has just ended.
        if (!out.Drain(logLimit) || !err.Drain(logLimit)) {
            watch = {SandboxStop::LimitExceeded, LogLimitMessage(request.limits)};
            break;
        }
        // Asked before cancellation and deadline, so a program that has already finished is not
        // reported as stopped.
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid)
            break;
        if (ended < 0) {
            watch = {SandboxStop::WaitFailed, "waiting for the plugin's process failed"};
            break;
        }
        const Clock::time_point now = Clock::now();
        // The flag is optional and is read on each round, not just once per watch interval.
        if (request.cancel && request.cancel->load()) {
            watch = {SandboxStop::Cancelled, "the task was cancelled"};
            break;
        }
        if (now >= deadline) {
            watch = {SandboxStop::TimedOut, "the plugin ran out of time and was stopped"};
            break;
        }
        // Output can wake the poll far more often than the interval, and walking the whole folder
        // each time would be costly.
        if (now < nextWatch)
            continue;
        nextWatch = now + kWatchInterval;
        // Runs on this thread, so a slow callback holds up the draining and the checks.
        if (request.onWatch)
            request.onWatch();
        if (PassedDiskBudget(request, before)) {
            watch = {SandboxStop::LimitExceeded, DiskLimitMessage(request.limits)};
            break;
        }
    }
    if (watch.stop == SandboxStop::None) {
        // The limits hold for what the program left behind at its end too.
        if (!DrainToEnd(out, err, logLimit))
            watch = {SandboxStop::LimitExceeded, LogLimitMessage(request.limits)};
        else if (PassedDiskBudget(request, before))
            watch = {SandboxStop::LimitExceeded, DiskLimitMessage(request.limits)};
    } else {
        // The sandbox dies with bubblewrap, and its namespace with its first process.
        ::kill(pid, SIGKILL);
        // Reaps the killed process so that no zombie stays behind; after a failed wait there is
        // nothing to wait for.
        if (watch.stop != SandboxStop::WaitFailed)
            ::waitpid(pid, &status, 0);
    }
    if (watch.stop != SandboxStop::None) {
        outcome.stop = watch.stop;
        // The exit code repeats the stop reason's number, since the killed process has no result
        // of its own.
        outcome.exitCode = static_cast<int>(watch.stop);
        outcome.message = watch.message;
        return outcome;
    }
    // bubblewrap reports the program's start on the status descriptor; without it the
    // sandbox itself failed, and its reason is the first line it wrote.
    if (ReadAll(statusRead.Get()).find("\"child-pid\"") == std::string::npos) {
        // The error log can be read here because DrainToEnd has already moved the remaining output
        // into it.
        outcome.message = "the sandbox could not start: " + FirstLine(err.file.Get());
        return outcome;
    }
    outcome.ranToEnd = true;
    // Follows the shell's convention for a death by signal: signal 9 gives 137.
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return outcome;
}

}  // namespace platform
