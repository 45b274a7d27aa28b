/*
 * Compares each press with the stored previous one, then overwrites it.
 */
#include "view/ClickTracker.h"

#include <cstdlib>

bool ClickTracker::Press(uint32_t now, int x, int y, bool toolBusy) {
    // The unsigned subtraction stays right when the millisecond counter wraps past zero.
    const bool quick = hasPress_ && now - time_ < kInterval;
    const bool near = std::abs(x - x_) <= kSlop && std::abs(y - y_) <= kSlop;
    hasPress_ = true;
    time_ = now;
    x_ = x;
    y_ = y;
    return quick && near && !toolBusy;
}
