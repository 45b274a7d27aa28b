// Moments of the program's start, written for whoever measures it. Each is written once, and
// only when its environment variable names a file: the moment's monotonic clock reading in
// nanoseconds (the clock every process on the machine shares) goes into that file.
#pragma once

namespace startup_marks {

// The first page's pixels were drawn onto the window.
inline constexpr char kFirstPagePainted[] = "PELCARO_FIRST_PAINT_FILE";
// The main window was first drawn.
inline constexpr char kWindowShown[] = "PELCARO_WINDOW_SHOWN_FILE";

// Writes the moment for the variable named, the first time it is called for it.
void Mark(const char* variable);

}  // namespace startup_marks
