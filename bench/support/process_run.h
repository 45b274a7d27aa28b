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

// Asks the kernel to drop the file's pages from its cache, so that the next read comes from
// the disk as after a restart (only pages nobody changed can be dropped).
void DropFromPageCache(const std::string& path);

}  // namespace bench
