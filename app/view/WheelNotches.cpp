/*
 * Sums wheel deltas and carries the remainder: three of 50 give one notch, leaving 30.
 */
#include "view/WheelNotches.h"

int WheelNotches::Add(int delta) {
    if ((delta > 0 && pending_ < 0) || (delta < 0 && pending_ > 0))
        pending_ = 0;
    pending_ += delta;
    const int notches = pending_ / kNotch;
    pending_ -= notches * kNotch;
    return notches;
}
