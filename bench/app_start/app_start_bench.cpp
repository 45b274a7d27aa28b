// What a user waits for when starting the program: from starting it as a process with a file
// until the first page's pixels are painted, beside a whole `mutool draw` of that page at the
// page view's width; and from starting it with no file until its window is drawn, beside a
// `mutool draw` of a one-page file; and, for the floor under both, a bare window of the
// toolkit (a main window with a menu bar) beside the same `mutool draw`. The program writes
// the moment of each (its monotonic clock) to the file its environment names; the bench
// starts it, waits for that file, and stops it.
//
// Cold runs first drop the program, its libraries, mutool and the PDF from the page cache
// and give the program fresh settings; warm runs keep both. The display is the one the
// environment names; with none, the program draws offscreen. --rounds=N sets how many pairs.
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/startup/StartupMarks.h"
#include "support/interleaved_ratio.h"
#include "support/process_run.h"

extern char** environ;  // the bench passes its own environment on

namespace {

namespace fs = std::filesystem;

constexpr std::array<const char*, 3> kFiles = {
    "009-pdflatex-geotopo/GeoTopo-komprimiert.pdf",
    "003-pdflatex-image/pdflatex-image.pdf",
    "023-cmyk-image/cmyk-image.pdf",
};
// The one-page file mutool draws for scale when the program starts with no file.
constexpr char kSmallFile[] = "001-trivial/minimal-document.pdf";
// The width the page view gives a page in the program's first window, as mutool draws it.
constexpr int kPageWidth = 884;
constexpr auto kStartLimit = std::chrono::seconds(60);
constexpr auto kPollInterval = std::chrono::microseconds(500);

double MonotonicSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

std::string CorpusFile(const char* name) { return std::string(PELCARO_CORPUS_DIR "/") + name; }

// The files a program started by the bench runs from: the executable, then its own libraries.
std::vector<std::string> ProgramFiles() {
    std::vector<std::string> files{PELCARO_PROGRAM};
    std::stringstream libraries(PELCARO_PROGRAM_LIBRARIES);
    for (std::string library; std::getline(libraries, library, ':');)
        files.push_back(library);
    return files;
}

class ProgramStart {
public:
    ProgramStart(fs::path folder, bool cold, std::vector<std::string> files = ProgramFiles())
        : folder_(std::move(folder)), cold_(cold), files_(std::move(files)) {}

    // Seconds from starting the program until it wrote the moment the variable names;
    // negative when it did not within the limit.
    double Run(const char* markVariable, const std::string& file) {
        if (cold_) {
            fs::remove_all(folder_ / "home");
            for (const std::string& path : files_)
                bench::DropFromPageCache(path);
            if (!file.empty())
                bench::DropFromPageCache(file);
        }
        const fs::path home = folder_ / "home";
        fs::create_directories(home / "run");
        fs::permissions(home / "run", fs::perms::owner_all);
        const fs::path mark = folder_ / "mark";
        fs::remove(mark);

        // The program's own folders, in place of those this bench was given.
        const std::vector<std::string> own{
            "HOME=" + home.string(),
            "XDG_CONFIG_HOME=" + (home / "config").string(),
            "XDG_CACHE_HOME=" + (home / "cache").string(),
            "XDG_DATA_HOME=" + (home / "data").string(),
            "XDG_RUNTIME_DIR=" + (home / "run").string(),
            std::string(markVariable) + "=" + mark.string(),
        };
        std::vector<std::string> environment = own;
        for (char** variable = environ; *variable; ++variable) {
            const std::string_view inherited(*variable);
            const std::string_view name = inherited.substr(0, inherited.find('=') + 1);
            if (std::none_of(own.begin(), own.end(), [&](const std::string& set) { return set.starts_with(name); }))
                environment.emplace_back(inherited);
        }
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
            environment.push_back("QT_QPA_PLATFORM=offscreen");
        std::vector<std::string> arguments{files_.front()};
        if (!file.empty())
            arguments.push_back(file);
        const double started = MonotonicSeconds();
        const pid_t child = bench::StartQuietProcess(std::move(arguments), std::move(environment));
        if (child < 0)
            return -1;
        double moment = -1;
        const auto limit = std::chrono::steady_clock::now() + kStartLimit;
        while (moment < 0 && std::chrono::steady_clock::now() < limit) {
            std::this_thread::sleep_for(kPollInterval);
            std::ifstream written(mark);
            long long nanoseconds = 0;
            if (written >> nanoseconds)
                moment = static_cast<double>(nanoseconds) * 1e-9;
            int status = 0;
            if (moment < 0 && waitpid(child, &status, WNOHANG) == child)
                return -1;  // it ended without drawing
        }
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        return moment < 0 ? -1 : moment - started;
    }

private:
    fs::path folder_;
    bool cold_;
    std::vector<std::string> files_;
};

double MutoolDraw(const std::string& file, bool cold) {
    if (cold) {
        bench::DropFromPageCache("/usr/bin/mutool");
        bench::DropFromPageCache(file);
    }
    const double started = MonotonicSeconds();
    if (!bench::RunProcess({"mutool", "draw", "-q", "-w", std::to_string(kPageWidth), "-F", "pnm", "-o", "/dev/null",
                            file, "1"}))
        return -1;
    return MonotonicSeconds() - started;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = bench::RoundsFromArguments(argc, argv);
    const fs::path folder = fs::temp_directory_path() / ("pelcaro-bench-start-" + std::to_string(getpid()));
    for (const bool cold : {false, true}) {
        const char* kind = cold ? "cold" : "warm";
        ProgramStart program(folder, cold);
        for (const char* name : kFiles) {
            const std::string file = CorpusFile(name);
            bench::CompareMeasured(
                std::string("start to first page painted / mutool draw, ") + kind + ", " + name,
                [&] { return program.Run(startup_marks::kFirstPagePainted, file); },
                [&] { return MutoolDraw(file, cold); }, rounds);
        }
        const std::string small = CorpusFile(kSmallFile);
        bench::CompareMeasured(
            std::string("start with no file to window drawn / mutool draw of one page, ") + kind,
            [&] { return program.Run(startup_marks::kWindowShown, ""); }, [&] { return MutoolDraw(small, cold); },
            rounds);
        ProgramStart toolkitWindow(folder, cold, {PELCARO_TOOLKIT_WINDOW});
        bench::CompareMeasured(
            std::string("bare toolkit window drawn / mutool draw of one page, ") + kind,
            [&] { return toolkitWindow.Run(startup_marks::kWindowShown, ""); },
            [&] { return MutoolDraw(small, cold); }, rounds);
    }
    fs::remove_all(folder);
    return 0;
}
