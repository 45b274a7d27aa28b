// Recognises a second left press as a double click: less than 500 ms after the previous
// press and at most 4 pixels away from it on either axis, unless the current tool is busy.
// It keeps its own copy of the last press, which a button release does not clear.
#pragma once

#include <cstdint>

class ClickTracker {
public:
    static constexpr uint32_t kInterval = 500;
    static constexpr int kSlop = 4;

    // Records a press at time `now` (milliseconds) and answers whether it completes a double
    // click. Every press is recorded, a double click included.
    bool Press(uint32_t now, int x, int y, bool toolBusy);

private:
    bool hasPress_ = false;
    uint32_t time_ = 0;
    int x_ = 0;
    int y_ = 0;
};
