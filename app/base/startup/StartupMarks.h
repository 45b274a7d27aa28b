// Moments of the program's start, written for whoever measures it. Each is written once, and
// only when its environment variable names a file: the moment's monotonic clock reading in
// nanoseconds (the clock every process on the machine shares) goes into that file.
#pragma once

namespace startup_marks {

// The first frame that holds the first page's pixels is drawn: the page, and everything
// else of that frame, on the window.
inline constexpr char kFirstPagePainted[] = "PELCARO_FIRST_PAINT_FILE";
// The main window's first frame is drawn: the window and everything in it.
inline constexpr char kWindowShown[] = "PELCARO_WINDOW_SHOWN_FILE";

// Writes the moment for the variable named, the first time it is called for it.
void Mark(const char* variable);
// Marks the moment the frame being drawn now is done: called while a window paints, it
// writes once the painting of every window of that frame is over and handed to the display.
void MarkOnceFrameIsDrawn(const char* variable);

}  // namespace startup_marks
