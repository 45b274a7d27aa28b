// What a user waits for when starting the program with no file: from starting it as a process
// until its window is drawn, beside a bare window of the toolkit (a main window with a menu
// bar) started the same way, the floor any program on the toolkit stands on. Both write the
// moment their first frame is drawn, the window and everything in it (the monotonic clock), to
// the file their environment names; the bench starts each, waits for that file, and stops it.
// The start with a file until its first page is on screen is bench_first_page's.
//
// Cold runs first drop the program, its libraries and the bare window's program from the page
// cache and give the program fresh settings; warm runs keep both. The display is the one the
// environment names; with none, both draw offscreen. --rounds=N sets how many pairs.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "base/startup/StartupMarks.h"
#include "support/interleaved_ratio.h"
#include "support/program_start.h"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const int rounds = bench::RoundsFromArguments(argc, argv);
    const fs::path folder = fs::temp_directory_path() / ("pelcaro-bench-start-" + std::to_string(getpid()));
    for (const bool cold : {false, true}) {
        bench::ProgramRun program(folder / "program", cold);
        bench::ProgramRun toolkitWindow(folder / "toolkit", cold, {PELCARO_TOOLKIT_WINDOW});
        bench::CompareMeasured(
            std::string("start with no file to window drawn / bare toolkit window drawn, ") + (cold ? "cold" : "warm"),
            bench::Kind::kWholeProcess, [&] { return program.Run(startup_marks::kWindowShown, ""); },
            [&] { return toolkitWindow.Run(startup_marks::kWindowShown, ""); }, rounds);
    }
    fs::remove_all(folder);
    return 0;
}
