// ToolPopupSlot: the style popup a creation tool hangs on its tool-strip buttons. It is made
// on the tool's first activation, attached again on every activation (to the tool's own
// button and, for tools of a group, to the group's button in every open view), and lives as
// long as the tool. It edits the defaults of the tool's annotation type.
#pragma once

#include <QPointer>

#include "annotations/popups/AnnotPopupWindow.h"

class AppHost;

class ToolPopupSlot {
public:
    enum class Kind { Color, Stroke, Shape };

    // groupCommand 0: the tool belongs to no group.
    ToolPopupSlot(Kind kind, int type, int command, int groupCommand = 0);
    ~ToolPopupSlot();
    ToolPopupSlot(const ToolPopupSlot&) = delete;
    ToolPopupSlot& operator=(const ToolPopupSlot&) = delete;

    // Makes the popup when there is none yet and hands it to the tool-strip buttons.
    void Attach(AppHost& host);
    // Hides the popup, as when its tool is no longer current.
    void Hide();
    AnnotPopupWindow* Popup() const { return popup_; }

private:
    Kind kind_;
    int type_;
    int command_;
    int groupCommand_;
    QPointer<AnnotPopupWindow> popup_;
};
