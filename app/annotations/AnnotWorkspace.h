// AnnotWorkspace: what the annotation handlers share: the host, the clipboard with its paste
// offset, the popups over the page view, and the one drag of the selected annotations
// that can be under way.
#pragma once

#include <memory>

#include "annotations/AnnotClipboard.h"
#include "annotations/AnnotPopups.h"
#include "annotations/AnnotRef.h"
#include "annotations/LinkTargets.h"
#include "pdsdk_types.h"

class AppHost;

// A left-button drag that began on a selected annotation: on its body (every selected
// annotation moves) or on one of its grips (that annotation changes shape).
struct AnnotDrag {
    bool active = false;
    AnnotRef pressed;
    int grip = 0;
    IntPoint start{0, 0};
    IntPoint current{0, 0};
};

class AnnotWorkspace {
public:
    AnnotWorkspace(AppHost& host, std::unique_ptr<LinkOpener> opener)
        : host_(host), clipboard_(host), popups_(*this), opener_(std::move(opener)) {}

    AppHost& Host() { return host_; }
    AnnotClipboard& Clipboard() { return clipboard_; }
    AnnotPopups& Popups() { return popups_; }
    AnnotDrag& Drag() { return drag_; }
    // What following a link reaches: the desktop, or a stand-in.
    LinkOpener& Opener() { return *opener_; }
    void SetOpener(std::unique_ptr<LinkOpener> opener) { opener_ = std::move(opener); }

private:
    AppHost& host_;
    AnnotClipboard clipboard_;
    AnnotPopups popups_;
    AnnotDrag drag_;
    std::unique_ptr<LinkOpener> opener_;
};
