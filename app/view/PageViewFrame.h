// What a page view asks of the frame window around it. The main frame implements it; the
// page view finds it as its top-level window and does without when there is none.
#pragma once

class PageViewFrame {
public:
    virtual bool IsFrameMaximized() const = 0;
    virtual bool IsFullScreen() const = 0;
    virtual void EnterFullScreen() = 0;
    virtual void ExitFullScreen() = 0;

protected:
    ~PageViewFrame() = default;
};
