// The program beside qpdfview, a desktop viewer built on the same toolkit, both started as a
// user starts them with a file, on the X display the environment names (Xvfb will do), and
// timed by the same means: the screen is grabbed every 5 ms from the start until it equals the
// state it settles in, as the side's first run found it (the screen no longer changing for a
// few seconds). Each side runs with its own home and XDG folders in a temporary folder, warm.
//
// Compared: start to the first page settled for every corpus file and for generated files of
// 20, 200 and 2000 pages; and on the 2000-page file, from Enter in the search field until the
// first hit shows in the page area (where both show the page; the rest of the window keeps
// changing while hits are counted). The search is typed as a user types it, through xdotool (a
// click in the page, Ctrl+F, the word); Enter goes straight to the side's window from this
// process, so that the time runs from the key, not from a key tool's own start and end; the
// page area is grabbed before it, as the hit may show at once. qpdfview is not part of the program's packages:
// the bench says so and stops where it is missing, and leaves the search out without xdotool.
// --rounds=N sets how many pairs; --peer=PATH starts the program at PATH in qpdfview's place
// (an earlier build of this program, say), measured the same way.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "generated_pages.h"
#include "support/corpus_files.h"
#include "support/interleaved_ratio.h"
#include "support/process_run.h"
#include "support/program_start.h"
#include "support/screen_watch.h"
#include "support/window_keys.h"

namespace {

namespace fs = std::filesystem;
using Change = bench::ScreenWatch::Change;

constexpr char kQpdfview[] = "/usr/bin/qpdfview";
constexpr char kPeerFlag[] = "--peer=";
constexpr char kXdotool[] = "/usr/bin/xdotool";
// Both sides get the same window, placed at the screen's corner.
const std::vector<std::string> kWindowArguments{"-geometry", "1200x900+0+0"};
constexpr bench::ScreenRect kWindow{0, 0, 1200, 900};
// Where both sides show the page's text, below the program's find bar.
constexpr bench::ScreenRect kPageArea{250, 400, 750, 450};
// A point in the page, clicked to give the page the keyboard.
const std::vector<std::string> kClickInPage{kXdotool, "mousemove", "600", "600", "click", "1"};
constexpr double kQuietSeconds = 3;
constexpr double kTypedQuietSeconds = 1;
constexpr int kGeneratedPageCounts[] = {20, 200, 2000};

// One of the two programs, with the screens it settled in the first time it was watched.
struct Side {
    bench::ProgramRun run;
    std::map<std::string, bench::ScreenFrame> opened;  // by file
    bench::ScreenFrame searched;
};

// Starts the side on the file and waits until the window shows what it settles in; the
// seconds from the start, the program left running, or negative when it never settled.
double OpenUntilSettled(bench::ScreenWatch& watch, Side& side, const std::string& file) {
    const double started = side.run.Launch(file, kWindowArguments);
    if (started < 0)
        return -1;
    bench::ScreenFrame& settled = side.opened[file];
    double shown = -1;
    if (settled.empty() && !watch.WaitUntilSettled(kWindow, kQuietSeconds, Change::kRequired, settled, shown))
        return -1;
    if (shown < 0)
        shown = watch.WaitUntilShown(kWindow, settled);
    return shown < 0 ? -1 : shown - started;
}

double OpenRun(bench::ScreenWatch& watch, Side& side, const std::string& file) {
    const double seconds = OpenUntilSettled(watch, side, file);
    side.run.Stop();
    return seconds;
}

// Opens the file, types the word in the search field with Ctrl+F and waits for the screen to
// settle, then times Enter until the first hit shows in the page area.
double SearchRun(bench::ScreenWatch& watch, Side& side, const std::string& file) {
    double seconds = -1;
    bench::ScreenFrame typed;
    double typedAt = 0;
    if (OpenUntilSettled(watch, side, file) >= 0 && bench::RunProcess(kClickInPage) &&
        bench::RunProcess({kXdotool, "key", "ctrl+f"}) &&
        bench::RunProcess({kXdotool, "type", bench::kGeneratedPagesWord})) {
        if (watch.WaitUntilSettled(kWindow, kTypedQuietSeconds, Change::kAny, typed, typedAt)) {
            // The page area before Enter: the hit may be on screen before the key tool returns.
            const bench::ScreenFrame before = watch.Grab(kPageArea);
            const double entered = bench::MonotonicSeconds();
            if (bench::PressKeyInWindowOf(side.run.Process(), "Return", 1, std::chrono::milliseconds(0))) {
                double shown = -1;
                if (side.searched.empty())
                    watch.WaitUntilSettled(kPageArea, kQuietSeconds, Change::kRequired, side.searched, shown, &before);
                else
                    shown = watch.WaitUntilShown(kPageArea, side.searched);
                seconds = shown < 0 ? -1 : shown - entered;
            }
        }
    }
    side.run.Stop();
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
    const char* peerFlag = bench::FlagValue(argc, argv, kPeerFlag);
    const std::string peer = peerFlag ? peerFlag : kQpdfview;
    if (access(peer.c_str(), X_OK) != 0) {
        if (peer == kQpdfview)
            std::printf("qpdfview is not installed (apt-get install qpdfview): nothing to compare with\n");
        else
            std::fprintf(stderr, "%s cannot be started: nothing to compare with\n", peer.c_str());
        return peer == kQpdfview ? 0 : 1;
    }
    const std::string peerName = peer == kQpdfview ? "qpdfview" : peer;
    bench::ScreenWatch watch;
    if (!watch.Ready()) {
        std::fprintf(stderr, "needs an X display with shared memory (Xvfb will do): the screen is what is timed\n");
        return 1;
    }
    const int rounds = bench::RoundsFromArguments(argc, argv);
    const fs::path folder = fs::temp_directory_path() / ("pelcaro-bench-desktop-viewer-" + std::to_string(getpid()));
    fs::create_directories(folder);
    std::vector<std::string> files = bench::PdfFilesBelow(PELCARO_CORPUS_DIR);
    std::string longest;
    for (const int pages : kGeneratedPageCounts) {
        longest = (folder / ("pages-" + std::to_string(pages) + ".pdf")).string();
        if (!bench::WriteGeneratedPages(longest, pages)) {
            std::fprintf(stderr, "could not write %s\n", longest.c_str());
            return 1;
        }
        files.push_back(longest);
    }

    Side program{bench::ProgramRun(folder / "program", false), {}, {}};
    Side viewer{bench::ProgramRun(folder / "peer", false, {peer}), {}, {}};
    for (const std::string& file : files) {
        const std::string name = fs::path(file).parent_path() == folder
                                     ? fs::path(file).filename().string()
                                     : fs::relative(file, PELCARO_CORPUS_DIR).string();
        bench::CompareMeasured(
            "start to first page settled on screen / " + peerName + ", " + name, bench::Kind::kWholeProcess,
            [&] { return OpenRun(watch, program, file); }, [&] { return OpenRun(watch, viewer, file); }, rounds);
    }
    if (access(kXdotool, X_OK) != 0) {
        std::printf("xdotool is not installed (apt-get install xdotool): the search is not compared\n");
        fs::remove_all(folder);
        return 0;
    }
    // The searches start from settings of their own: a viewer may bring back what it kept of
    // the file from the openings above.
    Side programSearching{bench::ProgramRun(folder / "program-search", false), {}, {}};
    Side viewerSearching{bench::ProgramRun(folder / "peer-search", false, {peer}), {}, {}};
    bench::CompareMeasured(
        "Enter to first search hit on screen / " + peerName + ", " + fs::path(longest).filename().string(),
        bench::Kind::kWholeProcess, [&] { return SearchRun(watch, programSearching, longest); },
        [&] { return SearchRun(watch, viewerSearching, longest); }, rounds);
    fs::remove_all(folder);
    return 0;
}
