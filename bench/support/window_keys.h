// Pressing keys in another program's window on an X display, as a user at the keyboard would:
// the window is found by the process id the toolkit stores on it, given the input focus, and
// sent each key's press and release.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>

namespace bench {

// Presses the key (an X key name such as "Next", with "ctrl+" before it for the Control key
// held) that many times in the largest visible window of the process on the display DISPLAY
// names, pausing between presses; false when there is no display or no such window.
bool PressKeyInWindowOf(pid_t process, const std::string& keyName, int times, std::chrono::milliseconds pause);

}  // namespace bench
