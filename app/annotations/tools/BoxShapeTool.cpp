/*
 * Draws a box annotation by dragging. A press stores the page item and the device point, moves
 * create one live annotation and reshape it, and the release either hands it over as a finished
 * annotation or removes it. The live annotation sits in annotation_ and its page in item_, and
 * both belong to a single gesture. Code that ends a gesture deals with the annotation first and
 * calls ResetGesture after, because taking the shape off its page needs item_.
 */
#include "annotations/tools/BoxShapeTool.h"

#include <QWidget>

#include <algorithm>

#include "IPDF_Annot.h"
#include "IPDF_Page.h"
#include "annotations/AnnotEdits.h"
#include "annotations/AnnotWorkspace.h"
#include "annotations/tools/AnnotCreation.h"
#include "annotations/tools/ToolGestures.h"
#include "base/host/DocumentInterface.h"
#include "view/PdfView.h"
#include "view/PageViewCommandIds.h"
#include "view/PageViewItem.h"
#include "view/ToolGroups.h"
#include "view/ViewHost.h"

namespace {

constexpr uint32_t kShiftFlag = 4;

}  // namespace

BoxShapeTool::BoxShapeTool(AnnotWorkspace& workspace, const char* name, int type, int command)
    : workspace_(workspace), name_(name), type_(type),
      stylePopup_(ToolPopupSlot::Kind::Shape, type, command, tool_group_buttons::kDrawingTools) {}

void BoxShapeTool::Release() {
    DiscardLiveShape();
    ResetGesture();
}

// A non-zero argument keeps the tool current after a shape; OnLButtonUp reads it. It is stored
// before the host check, so it holds even without a host.
void BoxShapeTool::Activate(int argument) {
    stay_ = argument;
    if (!host_)
        return;
    ClearToolSelection(*host_);
    stylePopup_.Attach(*host_);
}

void BoxShapeTool::Deactivate(ToolInterface*) {
    DiscardLiveShape();
    ResetGesture();
    HidePropertyPopup();
    stylePopup_.Hide();
    if (host_)
        ClearToolSelection(*host_);
}

int BoxShapeTool::OnLButtonDown(PageViewItem* item, uint32_t, IntPoint* point) {
    if (!item || !item->GetDocument() || !point)
        return 0;
    HidePropertyPopup();
    DiscardLiveShape();
    item_ = item;
    busy_ = 1;
    dragging_ = 1;
    start_ = *point;
    end_ = *point;
    box_ = IntRect{0, 0, 0, 0};
    return 1;
}

// Only the moving corner is clamped, against the pressed page, and min and max order the sides
// whichever way the drag goes. From (100,100) to (160,140) the box is 60 by 40; with square set
// the side is min(60, 40) = 40 and the box ends at (140,140). The square only shrinks the box, so
// it stays inside the clamped one.
IntRect BoxShapeTool::BoxTo(const IntPoint& point, bool square) {
    end_ = ClampIntoPage(item_, point);
    IntRect box{std::min(start_.x, end_.x), std::min(start_.y, end_.y), std::max(start_.x, end_.x),
                std::max(start_.y, end_.y)};
    if (square) {
        const int side = std::min(box.right - box.left, box.bottom - box.top);
        box.right = box.left + side;
        box.bottom = box.top + side;
    }
    return box;
}

int BoxShapeTool::OnMouseMove(PageViewItem* item, uint32_t flags, IntPoint* point) {
    ShowDrawingCursor(item);
    // A null item (pointer off the pages) lets the drag go on, since BoxTo clamps to item_; the
    // item of another page is ignored.
    if (!dragging_ || (item && item != item_) || !point || !host_)
        return 0;
    if (IsClickGesture(start_, *point)) {
        DiscardLiveShape();
        RedrawLiveAnnotation(item_);
        return 1;
    }
    box_ = BoxTo(*point, (flags & kShiftFlag) != 0);
    // A drag straight across, such as (100,100) to (160,100), has no height and shows no shape
    // until the box has both sides.
    if (box_.right > box_.left && box_.bottom > box_.top) {
        if (!annotation_)
            annotation_ = CreateStyledAnnot(*host_, item_, type_, AnnotColorSource::PickedOrDefaults, false);
        if (annotation_) {
            SetCornersFromDevice(item_, annotation_, box_);
            annotation_->GenerateAppearance();
        }
    } else {
        DiscardLiveShape();
    }
    // The shape is part of the page while it is dragged: the page is drawn again with it.
    RedrawLiveAnnotation(item_);
    return 1;
}

int BoxShapeTool::OnLButtonUp(PageViewItem* item, uint32_t flags, IntPoint* point) {
    PageViewItem* pressed = item_;
    const bool finishes = pressed && dragging_ && point && !IsClickGesture(start_, *point);
    // The box is taken again from the release point, and Shift is read again, so the key's state
    // at release decides the final shape.
    if (finishes)
        box_ = BoxTo(*point, (flags & kShiftFlag) != 0);
    // A release far off the pages may come without any move over the page before it.
    if (finishes && !annotation_ && box_.right > box_.left && box_.bottom > box_.top)
        annotation_ = CreateStyledAnnot(*host_, pressed, type_, AnnotColorSource::PickedOrDefaults, false);
    const bool makes = finishes && annotation_ && box_.right > box_.left && box_.bottom > box_.top;
    if (!makes) {
        DiscardLiveShape();
        ResetGesture();
        RedrawLiveAnnotation(pressed);
        if (!finishes && point)
            ClickOnSelection(item, *point);
        // A drag that ended without a shape returns 1; a click returns 0 after trying the
        // selection.
        return finishes ? 1 : 0;
    }
    IPDF_Annot* made = annotation_;
    // Cleared before the tool can change: Deactivate calls DiscardLiveShape, which would take the
    // finished shape off its page.
    annotation_ = nullptr;
    // Has to come before ResetGesture, which empties box_.
    SetCornersFromDevice(pressed, made, box_);
    ResetGesture();
    // Leaving the tool clears the selection, so the new shape is selected after.
    if (!stay_)
        ReturnToHandTool(*host_);
    FinishCreatedAnnot(*host_, pressed, made);
    workspace_.Popups().ShowContext(pressed, made, *point);
    return 1;
}

void BoxShapeTool::ClickOnSelection(PageViewItem* item, const IntPoint& point) {
    DocumentInterface* document = item ? item->GetDocument() : nullptr;
    const FloatPoint at = item ? item->DeviceToPagePoint(point) : FloatPoint{0, 0};
    for (const SelectedAnnotationEntry& entry : SelectedAnnotations(document)) {
        // HitTest gets page coordinates, hence the converted point. If several selected shapes
        // overlap there, the first in the selection's order gets the popup.
        if (entry.item == item && entry.annotation->GetType() == type_ && entry.annotation->HitTest(at.x, at.y)) {
            workspace_.Popups().ShowProperties(item, entry.annotation, point);
            return;
        }
    }
}

int BoxShapeTool::OnLButtonDblClk(PageViewItem* item, uint32_t, IntPoint* point) {
    HidePropertyPopup();
    return OpenNoteOfTopAnnotation(workspace_, item, point);
}

int BoxShapeTool::OnRButtonDown(PageViewItem*, uint32_t, IntPoint*) {
    HidePropertyPopup();
    return 0;
}

int BoxShapeTool::OnMouseWheel(PageViewItem*, uint32_t, int, IntPoint*) {
    HidePropertyPopup();
    return 0;
}

void BoxShapeTool::OnFrameSize(int) { HidePropertyPopup(); }

void BoxShapeTool::DiscardLiveShape() {
    RemoveLiveAnnotation(item_, annotation_);
    annotation_ = nullptr;
}

// Leaves annotation_ alone, so a live shape must be discarded or handed over before this call.
// stay_ is kept too, as it belongs to the activation and not to one drag.
void BoxShapeTool::ResetGesture() {
    busy_ = 0;
    dragging_ = 0;
    start_ = IntPoint{-1, -1};
    end_ = IntPoint{-1, -1};
    box_ = IntRect{0, 0, 0, 0};
    item_ = nullptr;
}

void BoxShapeTool::HidePropertyPopup() { workspace_.Popups().HideProperties(); }

// The base class keeps only the name's pointer; kName has static storage, so it outlives the tool.
RectangleTool::RectangleTool(AnnotWorkspace& workspace)
    : BoxShapeTool(workspace, kName, kAnnotSquare, view_commands::kRectangle) {}

EllipseTool::EllipseTool(AnnotWorkspace& workspace)
    : BoxShapeTool(workspace, kName, kAnnotCircle, view_commands::kEllipse) {}
