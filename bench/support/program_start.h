// Starting the program as a user does, as a process of its own with a file or none, and
// waiting for a moment of its start that it writes (see base/startup/StartupMarks.h). The
// program runs with its own home and XDG folders in a folder of the bench's (its runtime folder
// on a memory file system, as a desktop session's is), on the display the environment names,
// or offscreen when there is none.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace bench {

// The program's executable, then its own shared libraries.
std::vector<std::string> ProgramFiles();

class ProgramRun {
public:
    // A cold run first drops the files (and the PDF it opens) from the page cache and starts
    // from fresh settings; a warm one keeps both from the run before.
    ProgramRun(std::filesystem::path folder, bool cold, std::vector<std::string> files = ProgramFiles());
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // Starts the program (the first of the files) on the PDF file, or on none when it is
    // empty, and waits until it writes the moment the variable names. Seconds from the start
    // to that moment, the program left running; negative when it did not write it within a
    // minute (it is stopped then).
    double Start(const char* markVariable, const std::string& file);
    // Starts the program on the PDF file (none when it is empty) with the further arguments
    // after it, and returns at once: the moment (MonotonicSeconds) it was started, negative
    // when it could not start.
    double Launch(const std::string& file, const std::vector<std::string>& arguments = {},
                  const char* markVariable = nullptr);
    // Starts another copy of the program in the running one's home and folders with the
    // arguments, as a user's second start does, and waits for it to end (it hands the files
    // over to the running copy); false when it could not start or failed.
    bool StartAnotherCopy(const std::vector<std::string>& arguments);
    // The running program's process id; -1 when none runs.
    pid_t Process() const { return child_; }
    // Kills the running program, then gives the display time to let go of its windows.
    void Stop();

    // Start, then Stop.
    double Run(const char* markVariable, const std::string& file);

private:
    std::filesystem::path MarkFile() const { return folder_ / "mark"; }

    std::filesystem::path folder_;
    std::filesystem::path runtime_;  // XDG_RUNTIME_DIR
    bool cold_;
    std::vector<std::string> files_;
    pid_t child_ = -1;
};

}  // namespace bench
