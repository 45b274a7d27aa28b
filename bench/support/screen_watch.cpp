/*
 * Copies rectangles of the root window into memory through one shared-memory image and compares
 * successive copies to tell when the picture has stopped changing or matches a given frame. Both
 * waits poll through Grab, which keeps the connection's image while the rectangle's size stays the
 * same and rebuilds it otherwise. Clock readings are taken before the grab they belong to, so a
 * change is never dated later than the grab that revealed it. Ready must have answered true before
 * the screen is measured or grabbed, because those calls use the display unchecked.
 */
#include "support/screen_watch.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "support/process_run.h"

namespace bench {

namespace {

constexpr auto kGrabInterval = std::chrono::milliseconds(5);
constexpr double kWatchLimitSeconds = 60;
// A text caret blinking in a search field or a line edit: a frame that differs from another by
// no more pixels than this is the same frame.
constexpr long kCaretPixels = 64;

// Frames of different lengths differ by the longer one's whole size: an empty frame against one of
// 900 by 1100 counts 990000 pixels, far over the caret allowance.
long DifferingPixels(const ScreenFrame& a, const ScreenFrame& b) {
    if (a.size() != b.size())
        return static_cast<long>(std::max(a.size(), b.size()));
    long differing = 0;
    for (size_t i = 0; i < a.size(); ++i)
        differing += a[i] != b[i];
    return differing;
}

bool SameFrame(const ScreenFrame& a, const ScreenFrame& b) { return DifferingPixels(a, b) <= kCaretPixels; }

}  // namespace

// The display, and a shared-memory image the X server copies a rectangle of the screen into.
struct ScreenWatch::Connection {
    Display* display = nullptr;
    XImage* image = nullptr;
    XShmSegmentInfo segment{};

    // The image goes first, since detaching it needs the display still open.
    ~Connection() {
        ReleaseImage();
        if (display)
            XCloseDisplay(display);
    }

    void ReleaseImage() {
        if (!image)
            return;
        XShmDetach(display, &segment);
        // XDestroyImage frees only the structure of a shared-memory image, so the pixels are
        // unmapped separately by shmdt.
        XDestroyImage(image);
        shmdt(segment.shmaddr);
        image = nullptr;
    }

    // An image the rectangle's size; false when the server cannot share memory with us.
    bool ImageFor(const ScreenRect& rect) {
        if (image && image->width == rect.width && image->height == rect.height)
            return true;
        ReleaseImage();
        const int screen = DefaultScreen(display);
        image = XShmCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen), ZPixmap,
                                nullptr, &segment, rect.width, rect.height);
        if (!image)
            return false;
        // The size comes from bytes_per_line, which includes any padding the server wants at the
        // end of a row.
        segment.shmid =
            shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * image->height, IPC_CREAT | 0600);
        segment.shmaddr = image->data = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
        segment.readOnly = False;
        shmctl(segment.shmid, IPC_RMID, nullptr);  // gone once both sides let go of it
        // shmat reports failure as the address -1, not null. After either failure image is null,
        // so the next grab starts afresh.
        if (segment.shmaddr == reinterpret_cast<char*>(-1) || !XShmAttach(display, &segment)) {
            XDestroyImage(image);
            image = nullptr;
            return false;
        }
        XSync(display, False);
        return true;
    }
};

ScreenWatch::ScreenWatch() : connection_(std::make_unique<Connection>()) {
    connection_->display = XOpenDisplay(nullptr);
    // A display without the shared-memory extension is treated as no display at all, so Ready
    // answers false.
    if (connection_->display && !XShmQueryExtension(connection_->display)) {
        XCloseDisplay(connection_->display);
        connection_->display = nullptr;
    }
}

ScreenWatch::~ScreenWatch() = default;

bool ScreenWatch::Ready() const { return connection_->display != nullptr; }

ScreenRect ScreenWatch::Screen() const {
    Display* display = connection_->display;
    const int screen = DefaultScreen(display);
    return {0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)};
}

ScreenFrame ScreenWatch::Grab(const ScreenRect& rect) {
    if (!connection_->ImageFor(rect) || !XShmGetImage(connection_->display, DefaultRootWindow(connection_->display),
                                                      connection_->image, rect.x, rect.y, AllPlanes))
        return {};
    const XImage* image = connection_->image;
    ScreenFrame frame(static_cast<size_t>(rect.width) * rect.height);
    for (int row = 0; row < rect.height; ++row) {
        // Rows are copied one by one because the image's rows may be padded, while the frame's are
        // packed at exactly the rectangle's width.
        const auto* pixels =
            reinterpret_cast<const uint32_t*>(image->data + static_cast<long>(row) * image->bytes_per_line);
        std::copy(pixels, pixels + rect.width, frame.begin() + static_cast<long>(row) * rect.width);
    }
    return frame;
}

bool ScreenWatch::WaitUntilSettled(const ScreenRect& rect, double quietSeconds, Change change, ScreenFrame& settled,
                                   double& settledAt, const ScreenFrame* from) {
    const double started = MonotonicSeconds();
    // With from given, a change that happened before this call still counts: the first grab then
    // differs from it and becomes the stable frame.
    const ScreenFrame first = from ? *from : Grab(rect);
    ScreenFrame stable = first;
    double stableSince = started;
    for (double now = started; now - started < kWatchLimitSeconds; now = MonotonicSeconds()) {
        std::this_thread::sleep_for(kGrabInterval);
        const double grabbed = MonotonicSeconds();
        ScreenFrame frame = Grab(rect);
        // Each grab is compared with the frame that began the quiet period, not with the previous
        // grab, so a slow drift adds up until it counts as a change. With a quiet time of 0.5 s
        // and a new frame first grabbed at 1.20, the wait ends at the first matching grab from
        // 1.70 on and answers 1.20.
        if (!SameFrame(frame, stable)) {
            stable = std::move(frame);
            stableSince = grabbed;
        } else if (grabbed - stableSince >= quietSeconds && (change == Change::kAny || !SameFrame(stable, first))) {
            settled = std::move(stable);
            settledAt = stableSince;
            return true;
        }
    }
    return false;
}

double ScreenWatch::WaitUntilShown(const ScreenRect& rect, const ScreenFrame& frame) {
    const double started = MonotonicSeconds();
    for (double now = started; now - started < kWatchLimitSeconds; now = MonotonicSeconds()) {
        // The comparison comes before the sleep, so a frame already on the screen is answered at
        // once.
        if (SameFrame(Grab(rect), frame))
            return now;
        std::this_thread::sleep_for(kGrabInterval);
    }
    return -1;
}

}  // namespace bench
