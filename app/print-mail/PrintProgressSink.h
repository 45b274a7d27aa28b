// What printing reports while it runs; called on the thread that prints.
#pragma once

class PrintProgressSink {
public:
    virtual ~PrintProgressSink() = default;
    // After sheet `sheet` (0-based) of `sheets`.
    virtual void OnSheet(int sheet, int sheets) {}
    // After band `band` (1-based) of `bands` of the page being rendered.
    virtual void OnBand(int band, int bands) {}
    // Once, as the last call.
    virtual void OnDone() {}
};
