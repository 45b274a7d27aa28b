// Watching what a user sees: the screen of the X display DISPLAY names is grabbed every 5 ms,
// whatever program draws on it, so that two programs are timed by the same means, until it
// shows what the watcher was told to wait for.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace bench {

// The screen's pixels, or a rectangle's of it, row after row.
using ScreenFrame = std::vector<uint32_t>;

struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class ScreenWatch {
public:
    ScreenWatch();
    ~ScreenWatch();
    ScreenWatch(const ScreenWatch&) = delete;
    ScreenWatch& operator=(const ScreenWatch&) = delete;

    // False when there is no display to watch.
    bool Ready() const;
    // The whole screen.
    ScreenRect Screen() const;

    // The rectangle as it is now.
    ScreenFrame Grab(const ScreenRect& rect);

    // Grabs the rectangle every 5 ms until it has stayed the same (but for a text caret's few
    // pixels) for the quiet time, and answers that settled frame and the moment (MonotonicSeconds)
    // it first showed. When the rectangle must change, a frame equal to the one it started from
    // (from, when given: the rectangle grabbed before what changes it was sent) never counts as
    // settled. False when it did not settle within a minute.
    enum class Change { kAny, kRequired };
    bool WaitUntilSettled(const ScreenRect& rect, double quietSeconds, Change change, ScreenFrame& settled,
                          double& settledAt, const ScreenFrame* from = nullptr);
    // Grabs the rectangle every 5 ms until it equals the frame (but for a caret's few pixels);
    // the moment (MonotonicSeconds) it did, negative when it did not within a minute.
    double WaitUntilShown(const ScreenRect& rect, const ScreenFrame& frame);

private:
    struct Connection;
    std::unique_ptr<Connection> connection_;
};

}  // namespace bench
