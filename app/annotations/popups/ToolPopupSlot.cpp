/*
 * Creates the popup matching the tool's kind on demand and hands that same popup to the tool's
 * button and, if there is one, the group's button.
 */
#include "annotations/popups/ToolPopupSlot.h"

#include "annotations/popups/AnnotColorPopup.h"
#include "annotations/popups/ShapePropertyPopup.h"
#include "annotations/popups/StrokePropertyPopup.h"
#include "base/host/AppHost.h"

ToolPopupSlot::ToolPopupSlot(Kind kind, int type, int command, int groupCommand)
    : kind_(kind), type_(type), command_(command), groupCommand_(groupCommand) {}

// The popup has no parent to delete it, so the slot does. The QPointer turns null if the popup was
// destroyed elsewhere, which makes this delete harmless and lets Attach build a new one.
ToolPopupSlot::~ToolPopupSlot() { delete popup_.data(); }

void ToolPopupSlot::Attach(AppHost& host) {
    if (!popup_) {
        // Hung on the buttons of every view, the popup belongs to none of them.
        const AnnotPopupTarget target = AnnotPopupTarget::ForTool(host, type_);
        switch (kind_) {
        case Kind::Color: popup_ = new AnnotColorPopup(target, nullptr); break;
        case Kind::Stroke: popup_ = new StrokePropertyPopup(target, nullptr); break;
        case Kind::Shape: popup_ = new ShapePropertyPopup(target, nullptr); break;
        }
    }
    host.SetToolButtonPopupAllViews(command_, popup_);
    if (groupCommand_ != 0)
        host.SetToolButtonPopupAllViews(groupCommand_, popup_);
}

void ToolPopupSlot::Hide() {
    if (popup_)
        popup_->hide();
}
