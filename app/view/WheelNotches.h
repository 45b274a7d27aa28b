// Turns wheel deltas into whole notches. A mouse wheel sends 120 per notch; a touchpad sends
// many small deltas, which add up here until they make a notch, so one swipe does not take
// a step per event. Turning back the other way starts the count afresh.
#pragma once

class WheelNotches {
public:
    static constexpr int kNotch = 120;

    // Adds a delta and answers the whole notches it completes: positive forward, negative
    // backward, 0 while a notch is still being made.
    int Add(int delta);
    void Reset() { pending_ = 0; }

private:
    int pending_ = 0;
};
