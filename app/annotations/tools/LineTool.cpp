/*
 * Draws lines and distance dimensions as live annotations on the page. A line is one press, drag
 * and release. A dimension goes through phases: Waiting until the first point is set,
 * FirstPointSet while the second point is sought, and PullingLeader while the pointer sets the
 * leader's length; a drag from the first point to the second skips the middle phase. Both modes
 * share MoveEndTo, which creates and updates the annotation, and Finish, which hands it over. The
 * live annotation must be discarded or handed over before ResetGesture, which forgets its page.
 */
#include "annotations/tools/LineTool.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "IPDF_Annot.h"
#include "IPDF_Page.h"
#include "annotations/AnnotEdits.h"
#include "annotations/AnnotWorkspace.h"
#include "annotations/popups/MeasurePanelLayout.h"
#include "annotations/tools/AnnotCreation.h"
#include "annotations/tools/ToolGestures.h"
#include "base/host/DocumentInterface.h"
#include "view/PageViewCommandIds.h"
#include "view/PageViewItem.h"
#include "view/ToolGroups.h"

namespace {

constexpr uint32_t kShiftFlag = 4;
constexpr double kPi = 3.14159265358979323846;
// A dimension's leader: its length while the second point is just set, its extension, and
// the shortest and longest leader the pointer can pull.
constexpr float kFirstLeaderLength = -36;
constexpr float kLeaderExtension = 5;
constexpr float kShortestLeader = 18;
constexpr float kLongestLeader = 200;
// The dimension's feedback: a dashed line and a dot of 6 pixels on each end point.
const QColor kFeedbackLine(0xD2, 0x28, 0x28, 0xDC);
const QColor kFeedbackDot(0xD2, 0x28, 0x28, 0xFF);
constexpr double kFeedbackDotSize = 6;

// The points come by value because SetPoints wants pointers to changeable points; the caller's
// start and end stay untouched.
void SetLinePoints(IPDF_Annot* line, FloatPoint start, FloatPoint end) {
    FloatPoint* points[2] = {&start, &end};
    line->SetPoints(points, 2, 0);
}

}  // namespace

// ToolCommand and GroupCommand read mode_, so mode_ has to be declared before stylePopup_ in the
// class: members are initialised in the order of declaration.
LineTool::LineTool(AnnotWorkspace& workspace, Mode mode)
    : workspace_(workspace), mode_(mode),
      stylePopup_(ToolPopupSlot::Kind::Stroke, kAnnotLine, ToolCommand(), GroupCommand()),
      measurePanel_(measure_panel::kDistance) {}

const char* LineTool::GetName() { return mode_ == Mode::Line ? kLineName : kDistanceName; }

int LineTool::ToolCommand() const { return mode_ == Mode::Line ? view_commands::kLine : view_commands::kDistance; }

int LineTool::GroupCommand() const {
    return mode_ == Mode::Line ? tool_group_buttons::kDrawingTools : tool_group_buttons::kMeasuring;
}

void LineTool::Release() {
    DiscardLiveLine();
    ResetGesture();
}

void LineTool::Activate(int) {
    // A line keeps the tool; a dimension hands back to "Hand".
    keepCurrent_ = mode_ == Mode::Line ? 1 : 0;
    phase_ = Phase::Waiting;
    if (!host_)
        return;
    ClearToolSelection(*host_);
    stylePopup_.Attach(*host_);
    if (mode_ == Mode::Distance)
        measurePanel_.Attach(*host_);
}

void LineTool::Deactivate(ToolInterface*) {
    measurePanel_.Hide();
    // What is not finished leaves nothing behind that undo could not take back.
    PageViewItem* item = item_;
    // item was saved above because ResetGesture clears item_, and the page still has to be redrawn
    // without the line.
    DiscardLiveLine();
    ResetGesture();
    RedrawLiveAnnotation(item);
    workspace_.Popups().HideProperties();
    stylePopup_.Hide();
    if (host_)
        ClearToolSelection(*host_);
}

int LineTool::OnLButtonDown(PageViewItem* item, uint32_t, IntPoint* point) {
    if (!item || !item->GetDocument() || !point || !host_)
        return 0;
    workspace_.Popups().HideProperties();
    return mode_ == Mode::Line ? LineButtonDown(item, *point) : DistanceButtonDown(item, *point);
}

int LineTool::OnMouseMove(PageViewItem* item, uint32_t flags, IntPoint* point) {
    ShowDrawingCursor(item);
    // Off the pages the view gives no item; the gesture stays with its own page.
    if (!item_ || (item && item != item_) || !point)
        return 0;
    return mode_ == Mode::Line ? LineMouseMove(flags, *point) : DistanceMouseMove(*point);
}

int LineTool::OnLButtonUp(PageViewItem* item, uint32_t flags, IntPoint* point) {
    if (!point)
        return 0;
    return mode_ == Mode::Line ? LineButtonUp(item, flags, *point) : DistanceButtonUp(*point);
}

int LineTool::OnLButtonDblClk(PageViewItem* item, uint32_t, IntPoint* point) {
    workspace_.Popups().HideProperties();
    return OpenNoteOfTopAnnotation(workspace_, item, point);
}

int LineTool::OnMouseWheel(PageViewItem*, uint32_t, int, IntPoint*) {
    workspace_.Popups().HideProperties();
    return 0;
}

int LineTool::LineButtonDown(PageViewItem* item, const IntPoint& point) {
    DiscardLiveLine();
    ResetGesture();
    item_ = item;
    busy_ = 1;
    dragging_ = 1;
    // Kept in page units and turned back into pixels at each use, so the start stays fixed to the
    // page if the view scrolls or zooms during the gesture.
    start_ = item->DeviceToPagePoint(point);
    hasStart_ = true;
    return 1;
}

IntPoint LineTool::StartOnScreen() const { return item_->PageToDevicePoint(start_); }

// With snap the end moves to the nearest multiple of 45 degrees around the start, at the same
// length. A pull of (100,60) is about 31 degrees and 116.6 pixels long; it snaps to 45 degrees and
// ends at (82,82) from the start, the fractions being cut off.
IntPoint LineTool::LineEnd(const IntPoint& point, bool snap) const {
    const IntPoint start = StartOnScreen();
    const double dx = point.x - start.x;
    const double dy = point.y - start.y;
    const double length = std::hypot(dx, dy);
    // A pull of one pixel or less has no usable direction.
    if (!snap || length <= 1)
        return point;
    double angle = VectorAngle(dx, dy);
    // The angle is taken as unsigned, so its sign comes from dy.
    if (dy < 0)
        angle = -angle;
    const double snapped = std::floor(angle * 4 / kPi + 0.5) * kPi / 4;
    return IntPoint{start.x + static_cast<int>(length * std::cos(snapped)),
                    start.y + static_cast<int>(length * std::sin(snapped))};
}

// Needs item_ and host_. If no annotation can be created, the end point is still stored, and the
// next move tries again.
void LineTool::MoveEndTo(const IntPoint& device) {
    end_ = item_->DeviceToPagePoint(device);
    hasEnd_ = true;
    if (!annotation_)
        annotation_ = CreateStyledAnnot(*host_, item_, kAnnotLine, AnnotColorSource::PickedOrDefaults, true);
    if (!annotation_)
        return;
    // Set before the appearance is generated, so that the live annotation is drawn as a dimension
    // from the start.
    if (mode_ == Mode::Distance && annotation_->GetMeasureIntent() != kMeasureRuler)
        annotation_->SetMeasureIntent(kMeasureRuler);
    SetLinePoints(annotation_, start_, end_);
    annotation_->GenerateAppearance();
}

int LineTool::LineMouseMove(uint32_t flags, const IntPoint& point) {
    if (!dragging_)
        return 0;
    // Coming back to the press removes the line, but the drag goes on and a further move creates
    // it again.
    if (IsClickGesture(StartOnScreen(), point)) {
        DiscardLiveLine();
        RedrawLiveAnnotation(item_);
        return 1;
    }
    MoveEndTo(LineEnd(point, (flags & kShiftFlag) != 0));
    RedrawLiveAnnotation(item_);
    return 1;
}

int LineTool::LineButtonUp(PageViewItem* item, uint32_t flags, const IntPoint& point) {
    // Covers a click and a release that had no press here. The live line goes, and the point is
    // tried on the selection instead.
    if (!item_ || !dragging_ || IsClickGesture(StartOnScreen(), point)) {
        PageViewItem* pressed = item_;
        DiscardLiveLine();
        ResetGesture();
        RedrawLiveAnnotation(pressed);
        ClickOnSelection(item, point);
        return 0;
    }
    // A release over another page keeps the end the pointer last had on the line's own page.
    if (!item || item == item_)
        MoveEndTo(LineEnd(point, (flags & kShiftFlag) != 0));
    Finish();
    return 1;
}

// A press only notes the button; the phase changes on release. On the same page a second or third
// press therefore leaves the points as they are.
int LineTool::DistanceButtonDown(PageViewItem* item, const IntPoint& point) {
    if (phase_ != Phase::Waiting && item != item_) {
        // A press on another page ends the dimension under way there and begins nothing.
        if (phase_ == Phase::PullingLeader)
            Finish();
        else {
            PageViewItem* before = item_;
            DiscardLiveLine();
            ResetGesture();
            RedrawLiveAnnotation(before);
        }
        return 1;
    }
    item_ = item;
    busy_ = 1;
    buttonDown_ = 1;
    // Only the first press sets the start. Both ends begin at the same point, which DrawOverlay
    // shows as a dot without a line.
    if (phase_ == Phase::Waiting) {
        DiscardLiveLine();
        start_ = end_ = item->DeviceToPagePoint(ClampIntoPage(item, point));
        hasStart_ = hasEnd_ = true;
    }
    RepaintToolPage(item_);
    return 1;
}

int LineTool::DistanceMouseMove(const IntPoint& point) {
    // The end follows the pointer in two ways: with the button held after the first press, or with
    // it up after a first click.
    if (phase_ == Phase::FirstPointSet || (phase_ == Phase::Waiting && buttonDown_)) {
        MoveEndTo(ClampIntoPage(item_, point));
        RedrawLiveAnnotation(item_);
    } else if (phase_ == Phase::PullingLeader) {
        PullLeaderTo(item_->DeviceToPagePoint(point));
        RedrawLiveAnnotation(item_);
    }
    return 1;
}

// Two ways lead to the leader. Press, drag and release sets both ends at once; a click sets the
// first end, and a second click further away sets the other. After either one, the next click
// fixes the leader and finishes.
int LineTool::DistanceButtonUp(const IntPoint& point) {
    if (!item_ || !buttonDown_)
        return 0;
    buttonDown_ = 0;
    // The end points stay on the dimension's page, wherever the button comes up.
    const IntPoint onPage = ClampIntoPage(item_, point);
    switch (phase_) {
    case Phase::Waiting:
        if (IsClickGesture(StartOnScreen(), point)) {
            phase_ = Phase::FirstPointSet;
            return 1;
        }
        MoveEndTo(onPage);
        BeginLeader();
        return 1;
    case Phase::FirstPointSet:
        // A second click on top of the first point would give a dimension without length, so the
        // phase stays and another click is awaited.
        if (IsClickGesture(StartOnScreen(), point))
            return 1;
        MoveEndTo(onPage);
        BeginLeader();
        return 1;
    case Phase::PullingLeader:
        // The point is not clamped here, since the leader may be pulled from beside the page and
        // PullLeaderTo limits its length.
        PullLeaderTo(item_->DeviceToPagePoint(point));
        Finish();
        return 1;
    }
    return 0;
}

// Gives the leader a starting length, so that it shows before the pointer has moved.
void LineTool::BeginLeader() {
    if (annotation_)
        annotation_->SetLeaderLine(kFirstLeaderLength, kLeaderExtension);
    phase_ = Phase::PullingLeader;
    RedrawLiveAnnotation(item_);
}

// The leader's length is the pointer's distance from the line through both ends, and its sign says
// on which side the pointer is. For a line from (0,0) to (100,0), a pointer at (50,7) gives 7,
// raised to 18, and one at (50,-250) gives -250, limited to -200. A pointer on the line itself
// counts as the positive side.
void LineTool::PullLeaderTo(const FloatPoint& page) {
    if (!annotation_)
        return;
    const double dx = end_.x - start_.x;
    const double dy = end_.y - start_.y;
    const double length = std::hypot(dx, dy);
    // The next step divides by the length, so ends that almost coincide leave the leader as it
    // was.
    if (length < 1)
        return;
    const double side = (dx / length) * (page.y - start_.y) - (dy / length) * (page.x - start_.x);
    const double leader = side < 0 ? std::clamp(side, -double(kLongestLeader), -double(kShortestLeader))
                                   : std::clamp(side, double(kShortestLeader), double(kLongestLeader));
    annotation_->SetLeaderLine(static_cast<float>(leader), kLeaderExtension);
}

void LineTool::Finish() {
    PageViewItem* item = item_;
    IPDF_Annot* made = annotation_;
    // Handed over before the tool can change: Deactivate discards whatever annotation_ still
    // holds.
    annotation_ = nullptr;
    // Without an annotation, which happens if none could be created, the gesture just ends and
    // nothing is recorded.
    if (made)
        SetLinePoints(made, start_, end_);
    ResetGesture();
    // Leaving the tool clears the selection, so the new line is selected after.
    if (!keepCurrent_)
        ReturnToHandTool(*host_);
    if (made)
        FinishCreatedAnnot(*host_, item, made);
    RedrawLiveAnnotation(item);
}

void LineTool::ClickOnSelection(PageViewItem* item, const IntPoint& point) {
    DocumentInterface* document = item ? item->GetDocument() : nullptr;
    if (!document)
        return;
    // Only selected lines on the clicked page count, tested in page units; the first hit opens its
    // context bar and ends the search.
    const FloatPoint at = item->DeviceToPagePoint(point);
    for (const SelectedAnnotationEntry& entry : SelectedAnnotations(document)) {
        if (entry.item == item && entry.annotation->GetType() == kAnnotLine && entry.annotation->HitTest(at.x, at.y)) {
            workspace_.Popups().ShowContext(item, entry.annotation, point);
            return;
        }
    }
}

// Feedback is for dimensions only and is limited to their own page. It starts with the first press
// and lasts through the later phases, also while the button is up.
int LineTool::DrawOverlay(PageViewItem* item, QPainter* painter) {
    if (mode_ != Mode::Distance || !item || !painter || item != item_ || (!buttonDown_ && phase_ == Phase::Waiting))
        return 0;
    const IntPoint start = item_->PageToDevicePoint(start_);
    const IntPoint end = item_->PageToDevicePoint(end_);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Compared in pixels, so ends that fall on the same pixel draw no line between them.
    if (hasStart_ && hasEnd_ && (start.x != end.x || start.y != end.y)) {
        painter->setPen(QPen(kFeedbackLine, 1, Qt::DashLine));
        painter->drawLine(QPoint(start.x, start.y), QPoint(end.x, end.y));
    }
    painter->setPen(Qt::NoPen);
    painter->setBrush(kFeedbackDot);
    const double radius = kFeedbackDotSize / 2;
    if (hasStart_)
        painter->drawEllipse(QPointF(start.x, start.y), radius, radius);
    if (hasEnd_)
        painter->drawEllipse(QPointF(end.x, end.y), radius, radius);
    painter->restore();
    return 1;
}

// Uses item_ to take the line off its page, so it has to run before ResetGesture. The pointer is
// cleared so that the removed annotation is not used again.
void LineTool::DiscardLiveLine() {
    RemoveLiveAnnotation(item_, annotation_);
    annotation_ = nullptr;
}

// Does not touch annotation_ or keepCurrent_. The points keep their old values, but hasStart_ and
// hasEnd_ mark them as not set.
void LineTool::ResetGesture() {
    phase_ = Phase::Waiting;
    buttonDown_ = 0;
    busy_ = 0;
    dragging_ = 0;
    hasStart_ = hasEnd_ = false;
    item_ = nullptr;
}
