// Starting a command as a process of its own and waiting for it, as a user's shell would.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace bench {

// Starts the program at the path with the environment given (NAME=value each), its output
// and errors thrown away; the process id, or -1 when it could not start.
pid_t StartQuietProcess(std::vector<std::string> arguments, std::vector<std::string> environment);

// Runs the command (searched on PATH) with its output and errors thrown away; true when it
// ran and exited with status 0.
bool RunProcess(std::vector<std::string> arguments);

// The same, with the exit status answered: -1 when it could not start or did not exit.
int ProcessExitStatus(std::vector<std::string> arguments);

// Runs qpdf with the arguments (the first being "qpdf") as RunProcess does; true also when it
// answers 3, for a file it wrote with warnings.
bool RunQpdf(std::vector<std::string> arguments);

// Runs the command as RunProcess does and answers the peak resident size of its process in
// megabytes, whatever its exit status (a tool that drew what it could of a damaged file still
// exits with an error); negative when it could not start or did not exit.
double ProcessPeakMegabytes(std::vector<std::string> arguments);

// The resident size of the running process in megabytes; negative when it cannot be read.
double ResidentMegabytes(pid_t process);

// The monotonic clock every process on the machine shares, in seconds: the clock of the
// moments the program writes.
double MonotonicSeconds();

// Asks the kernel to drop the file's pages from its cache, so that the next read comes from
// the disk as after a restart (only pages nobody changed can be dropped).
void DropFromPageCache(const std::string& path);

}  // namespace bench
