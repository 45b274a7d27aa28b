#include "support/program_start.h"

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>
#include <thread>

#include "support/process_run.h"

extern char** environ;  // the program gets the bench's environment, less its folders

namespace bench {

namespace {

namespace fs = std::filesystem;

constexpr auto kStartLimit = std::chrono::seconds(60);
constexpr auto kPollInterval = std::chrono::microseconds(500);
// A window program started right after another was killed starts 40-60 ms later here: the
// display, or the kernel, is still freeing what the killed one held. Whatever runs next starts
// after this pause instead.
constexpr auto kDisplaySettleTime = std::chrono::milliseconds(200);

// A desktop session's runtime folder lies on a memory file system (/run/user/<uid>): a run's
// lies in /dev/shm where there is one, else in its folder.
fs::path RuntimeFolderOf(const fs::path& folder) {
    std::error_code error;
    if (!fs::is_directory("/dev/shm", error))
        return folder / "run";
    return fs::path("/dev/shm") / (folder.parent_path().filename().string() + "-" + folder.filename().string());
}

// The environment of a program run in the folder: its own home, XDG, runtime and scratch
// folders, the file for the moment it writes when one is named, and the rest of this
// process's environment.
std::vector<std::string> ProgramEnvironment(const fs::path& home, const fs::path& runtime, const char* markVariable,
                                            const fs::path& mark) {
    std::vector<std::string> own{
        "HOME=" + home.string(),
        "XDG_CONFIG_HOME=" + (home / "config").string(),
        "XDG_CACHE_HOME=" + (home / "cache").string(),
        "XDG_DATA_HOME=" + (home / "data").string(),
        "XDG_RUNTIME_DIR=" + runtime.string(),
        // A program the bench stops leaves its scratch folders there, not in the machine's.
        "TMPDIR=" + (home / "tmp").string(),
    };
    if (markVariable)
        own.push_back(std::string(markVariable) + "=" + mark.string());
    std::vector<std::string> environment = own;
    for (char** variable = environ; *variable; ++variable) {
        const std::string_view inherited(*variable);
        const std::string_view name = inherited.substr(0, inherited.find('=') + 1);
        if (std::none_of(own.begin(), own.end(), [&](const std::string& set) { return set.starts_with(name); }))
            environment.emplace_back(inherited);
    }
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        environment.push_back("QT_QPA_PLATFORM=offscreen");
    return environment;
}

}  // namespace

std::vector<std::string> ProgramFiles() {
    std::vector<std::string> files{PELCARO_PROGRAM};
    std::stringstream libraries(PELCARO_PROGRAM_LIBRARIES);
    for (std::string library; std::getline(libraries, library, ':');)
        files.push_back(library);
    return files;
}

ProgramRun::ProgramRun(fs::path folder, bool cold, std::vector<std::string> files)
    : folder_(std::move(folder)), runtime_(RuntimeFolderOf(folder_)), cold_(cold), files_(std::move(files)) {}

ProgramRun::~ProgramRun() {
    Stop();
    std::error_code error;
    fs::remove_all(runtime_, error);
}

double ProgramRun::Launch(const std::string& file, const std::vector<std::string>& arguments,
                          const char* markVariable) {
    Stop();
    const fs::path home = folder_ / "home";
    if (cold_) {
        fs::remove_all(home);
        fs::remove_all(runtime_);
        for (const std::string& path : files_)
            DropFromPageCache(path);
        if (!file.empty())
            DropFromPageCache(file);
    }
    fs::create_directories(runtime_);
    fs::create_directories(home / "tmp");
    fs::permissions(runtime_, fs::perms::owner_all);
    fs::remove(MarkFile());

    std::vector<std::string> command{files_.front()};
    if (!file.empty())
        command.push_back(file);
    command.insert(command.end(), arguments.begin(), arguments.end());
    const double started = MonotonicSeconds();
    child_ = StartQuietProcess(std::move(command), ProgramEnvironment(home, runtime_, markVariable, MarkFile()));
    return child_ < 0 ? -1 : started;
}

double ProgramRun::Start(const char* markVariable, const std::string& file) {
    const double started = Launch(file, {}, markVariable);
    if (started < 0)
        return -1;
    const auto limit = std::chrono::steady_clock::now() + kStartLimit;
    while (std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(kPollInterval);
        std::ifstream written(MarkFile());
        long long nanoseconds = 0;
        if (written >> nanoseconds)
            return static_cast<double>(nanoseconds) * 1e-9 - started;
        int status = 0;
        if (waitpid(child_, &status, WNOHANG) == child_) {
            child_ = -1;  // it ended without writing the moment
            return -1;
        }
    }
    Stop();
    return -1;
}

bool ProgramRun::StartAnotherCopy(const std::vector<std::string>& arguments) {
    std::vector<std::string> command{files_.front()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const pid_t copy =
        StartQuietProcess(std::move(command), ProgramEnvironment(folder_ / "home", runtime_, nullptr, {}));
    int status = 0;
    return copy > 0 && waitpid(copy, &status, 0) == copy && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void ProgramRun::Stop() {
    if (child_ < 0)
        return;
    kill(child_, SIGKILL);
    waitpid(child_, nullptr, 0);
    child_ = -1;
    std::this_thread::sleep_for(kDisplaySettleTime);
}

double ProgramRun::Run(const char* markVariable, const std::string& file) {
    const double seconds = Start(markVariable, file);
    Stop();
    return seconds;
}

}  // namespace bench
