#include "support/process_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bench {

namespace {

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
    return failed ? -1 : child;
}

}  // namespace

pid_t StartQuietProcess(std::vector<std::string> arguments, std::vector<std::string> environment) {
    const std::vector<char*> envp = Pointers(environment);
    return Start(arguments, envp.data(), false);
}

bool RunProcess(std::vector<std::string> arguments) {
    const pid_t child = Start(arguments, environ, true);
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void DropFromPageCache(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    fdatasync(fd);
    posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    close(fd);
}

}  // namespace bench
