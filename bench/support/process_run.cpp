/*
 * Spawns commands with silenced output and reads exit status, memory use and time from the system.
 * The functions that run a command to its end start it through Start and collect it in
 * WaitForExit, while StartQuietProcess leaves the waiting to its caller. A failed start travels as
 * -1 along the same path, so it needs no check in between.
 */
#include "support/process_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string_view>

extern char** environ;

namespace bench {

namespace {

// The pointers lead into the strings themselves, so the vector passed in must outlive the result
// unchanged. The closing null marks the end of the list for the spawn calls.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& text : strings)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Starts the program, searched on PATH when asked, with output and errors thrown away.
pid_t Start(std::vector<std::string>& arguments, char* const* environment, bool searchPath) {
    const std::vector<char*> argv = Pointers(arguments);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int failed = searchPath ? posix_spawnp(&child, argv[0], &quiet, nullptr, argv.data(), environment)
                                  : posix_spawn(&child, argv[0], &quiet, nullptr, argv.data(), environment);
    posix_spawn_file_actions_destroy(&quiet);
    // The spawn calls return an error number rather than -1, so any nonzero result is turned into
    // -1 here.
    return failed ? -1 : child;
}

// Waits for the child; its exit status, or -1 when it did not exit. The usage is filled in.
int WaitForExit(pid_t child, rusage& usage) {
    int status = 0;
    // The child is checked first because wait4 on -1 would wait for any child of the bench. A
    // child ended by a signal also gives -1.
    if (child <= 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

}  // namespace

pid_t StartQuietProcess(std::vector<std::string> arguments, std::vector<std::string> environment) {
    const std::vector<char*> envp = Pointers(environment);
    return Start(arguments, envp.data(), false);
}

bool RunProcess(std::vector<std::string> arguments) { return ProcessExitStatus(std::move(arguments)) == 0; }

int ProcessExitStatus(std::vector<std::string> arguments) {
    rusage usage{};
    return WaitForExit(Start(arguments, environ, true), usage);
}

bool RunQpdf(std::vector<std::string> arguments) {
    constexpr int kWrittenWithWarnings = 3;
    const int status = ProcessExitStatus(std::move(arguments));
    return status == 0 || status == kWrittenWithWarnings;
}

double ProcessPeakMegabytes(std::vector<std::string> arguments) {
    rusage usage{};
    if (WaitForExit(Start(arguments, environ, true), usage) < 0)
        return -1;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

double ResidentMegabytes(pid_t process) {
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    constexpr std::string_view kResident = "VmRSS:";
    // A line such as "VmRSS: 20480 kB" gives 20, as strtod skips the blanks and stops at the unit.
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(kResident))
            return std::strtod(line.c_str() + kResident.size(), nullptr) / 1024.0;  // kilobytes
    return -1;
}

double MonotonicSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void DropFromPageCache(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    // Changed pages are written out first, since the advice below leaves dirty pages in the cache.
    fdatasync(fd);
    // Offset 0 with length 0 covers the whole file.
    posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    close(fd);
}

}  // namespace bench
