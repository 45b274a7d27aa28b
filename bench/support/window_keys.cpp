/*
 * Finds the largest viewable window carrying a given process id and sends it synthetic key events,
 * over a display connection opened for that one call. The search walks the whole window tree from
 * the root and keeps its best candidate in a WindowArea shared by the recursion. The key name
 * becomes a keysym and then a keycode, and Control travels as a state bit in the events, not as a
 * key press of its own.
 */
#include "window_keys.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>
#include <string_view>
#include <thread>
#include <utility>

namespace bench {

namespace {

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};

struct WindowArea {
    Window window = 0;
    long area = 0;
};

// The process id the toolkit put on the window, or -1.
long ProcessOf(Display* display, Window window, Atom pidAtom) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    // Xlib hands back 32-bit properties as an array of longs, even where a long has 64 bits, hence
    // the read through unsigned long.
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
            Success &&
        data && format == 32 && count == 1)
        pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    if (data)
        XFree(data);
    return pid;
}

// The largest viewable window of the process below the window, the window itself included.
void FindLargest(Display* display, Window window, Atom pidAtom, long pid, WindowArea& best) {
    XWindowAttributes attributes{};
    if (ProcessOf(display, window, pidAtom) == pid && XGetWindowAttributes(display, window, &attributes) &&
        attributes.map_state == IsViewable) {
        const long area = static_cast<long>(attributes.width) * attributes.height;
        // The strict comparison keeps the first of two equally large windows, and leaves the
        // window at 0 when nothing matched.
        if (area > best.area)
            best = {window, area};
    }
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return;
    // Children are searched even when the window itself did not match, because a window manager's
    // frame around the program's window need not carry its process id.
    for (unsigned int i = 0; i < count; ++i)
        FindLargest(display, children[i], pidAtom, pid, best);
    if (children)
        XFree(children);
}

// The key name without its "ctrl+" prefix, and the modifier state the prefix asks for.
std::pair<std::string, unsigned int> KeyAndModifiers(const std::string& keyName) {
    // "ctrl+Next" gives "Next" with ControlMask, and "Next" alone gives no modifier. The prefix is
    // matched in lower case only.
    constexpr std::string_view kControl = "ctrl+";
    if (keyName.starts_with(kControl))
        return {keyName.substr(kControl.size()), ControlMask};
    return {keyName, 0};
}

void SendKey(Display* display, Window window, unsigned int keycode, unsigned int modifiers, int type) {
    XKeyEvent event{};
    event.type = type;
    event.display = display;
    event.window = window;
    event.root = DefaultRootWindow(display);
    event.subwindow = None;
    event.time = CurrentTime;
    event.same_screen = True;
    event.keycode = keycode;
    event.state = modifiers;
    // The mask selects the clients that listen for this kind of event; propagation lets an
    // ancestor window receive it when nobody listens on this one.
    XSendEvent(display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask,
               reinterpret_cast<XEvent*>(&event));
}

}  // namespace

bool PressKeyInWindowOf(pid_t process, const std::string& keyName, int times, std::chrono::milliseconds pause) {
    const std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
    if (!display)
        return false;
    // The atom is only looked up, not created: if it does not exist, no window can carry the
    // property.
    const Atom pidAtom = XInternAtom(display.get(), "_NET_WM_PID", True);
    const auto [name, modifiers] = KeyAndModifiers(keyName);
    const KeySym key = XStringToKeysym(name.c_str());
    if (pidAtom == None || key == NoSymbol)
        return false;
    WindowArea target;
    FindLargest(display.get(), DefaultRootWindow(display.get()), pidAtom, process, target);
    if (!target.window)
        return false;
    const unsigned int keycode = XKeysymToKeycode(display.get(), key);
    for (int i = 0; i < times; ++i) {
        XSetInputFocus(display.get(), target.window, RevertToParent, CurrentTime);
        SendKey(display.get(), target.window, keycode, modifiers, KeyPress);
        SendKey(display.get(), target.window, keycode, modifiers, KeyRelease);
        // Without the flush the events could sit in Xlib's buffer during the pause and arrive
        // bunched together.
        XFlush(display.get());
        std::this_thread::sleep_for(pause);
    }
    return true;
}

}  // namespace bench
