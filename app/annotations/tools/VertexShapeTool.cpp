/*
 * Collects clicked vertices in page space and shows them through one live annotation that is
 * rewritten on pointer moves. A press adds a vertex or finishes the shape, a move shows the
 * vertices plus the pointer position, and a double click finishes. item_, vertices_ and
 * annotation_ together describe the shape under way: item_ is null between shapes, and annotation_
 * stays null until the first move after a press. Whatever needs item_, such as removing the
 * annotation or computing the final points, must run before ResetGesture.
 */
#include "annotations/tools/VertexShapeTool.h"

#include <cstdlib>

#include "IPDF_Annot.h"
#include "IPDF_Page.h"
#include "annotations/AnnotWorkspace.h"
#include "annotations/tools/AnnotCreation.h"
#include "annotations/tools/ToolGestures.h"
#include "view/PageViewCommandIds.h"
#include "view/PageViewItem.h"
#include "view/ToolGroups.h"

namespace {

// How near (in pixels, in both directions) a click must come to the first vertex to finish.
constexpr int kCloseBox = 8;
// A perimeter whose last vertex is this far from its first (in either direction) is closed.
constexpr int kOpenGap = 2;

// The tools keep a reference to their kind, so these constants need static storage to outlive
// them.
constexpr VertexToolKind kPolygon{PolygonTool::kPolygonName,
                                  kAnnotPolygon,
                                  kMeasureNone,
                                  view_commands::kPolygon,
                                  tool_group_buttons::kDrawingTools,
                                  ToolPopupSlot::Kind::Shape,
                                  3};
constexpr VertexToolKind kArea{PolygonTool::kAreaName,
                               kAnnotPolygon,
                               kMeasureArea,
                               view_commands::kArea,
                               tool_group_buttons::kMeasuring,
                               ToolPopupSlot::Kind::Shape,
                               3};
constexpr VertexToolKind kPolyline{PolylineTool::kPolylineName,
                                   kAnnotPolyLine,
                                   kMeasureNone,
                                   view_commands::kPolyline,
                                   tool_group_buttons::kDrawingTools,
                                   ToolPopupSlot::Kind::Stroke,
                                   2};
constexpr VertexToolKind kPerimeter{PolylineTool::kPerimeterName,
                                    kAnnotPolyLine,
                                    kMeasurePerimeter,
                                    view_commands::kPerimeter,
                                    tool_group_buttons::kMeasuring,
                                    ToolPopupSlot::Kind::Stroke,
                                    2};

}  // namespace

VertexShapeTool::VertexShapeTool(AnnotWorkspace& workspace, const VertexToolKind& kind)
    : workspace_(workspace), kind_(kind), stylePopup_(kind.popup, kind.type, kind.command, kind.groupCommand),
      // The panels of the measurement kinds are numbered as the intents.
      measurePanel_(kind.measureIntent) {}

// The discard comes first because it finds the page through item_, which the reset clears.
void VertexShapeTool::Release() {
    DiscardLiveShape();
    ResetGesture();
}

// A non-zero argument keeps a non-measuring tool active after a shape; Finish reads it from stay_.
void VertexShapeTool::Activate(int argument) {
    // The measuring tools hand back to "Hand" after every shape.
    stay_ = kind_.measureIntent == kMeasureNone ? argument : 0;
    if (!host_)
        return;
    ClearToolSelection(*host_);
    stylePopup_.Attach(*host_);
    if (kind_.measureIntent != kMeasureNone)
        measurePanel_.Attach(*host_);
}

void VertexShapeTool::Deactivate(ToolInterface*) {
    measurePanel_.Hide();
    // Kept aside because ResetGesture clears item_, while the redraw after it still needs the
    // page.
    PageViewItem* item = item_;
    DiscardLiveShape();
    ResetGesture();
    RedrawLiveAnnotation(item);
    stylePopup_.Hide();
    if (host_)
        ClearToolSelection(*host_);
}

// Compares in device pixels, so the catching distance is the same at every zoom. With the first
// vertex at (100, 100), a click at (108, 95) closes the shape, while one at (109, 100) adds a
// vertex. An area needs three vertices before this applies and a perimeter two. The caller must
// have checked that item_ is set.
bool VertexShapeTool::ClosesOnFirstVertex(const IntPoint& point) const {
    if (kind_.measureIntent == kMeasureNone || static_cast<int>(vertices_.size()) < kind_.verticesToClose)
        return false;
    const IntPoint first = item_->PageToDevicePoint(vertices_.front());
    return std::abs(point.x - first.x) <= kCloseBox && std::abs(point.y - first.y) <= kCloseBox;
}

int VertexShapeTool::OnLButtonDown(PageViewItem* item, uint32_t, IntPoint* point) {
    if (!item || !item->GetDocument() || !point || !host_)
        return 0;
    // A press on another page ends the shape under way on its own page and begins nothing.
    if (item_ && item != item_) {
        Finish();
        return 1;
    }
    if (item_ && ClosesOnFirstVertex(*point)) {
        Finish();
        return 1;
    }
    active_ = 1;
    item_ = item;
    // Stored in page space, so the vertex keeps its place on the page when the view scrolls or
    // zooms before the next click.
    vertices_.push_back(item->DeviceToPagePoint(*point));
    return 1;
}

// Reports the release as handled while a shape is under way, since the press has already done the
// work.
int VertexShapeTool::OnLButtonUp(PageViewItem*, uint32_t, IntPoint*) { return item_ ? 1 : 0; }

int VertexShapeTool::OnMouseMove(PageViewItem* item, uint32_t, IntPoint* point) {
    ShowDrawingCursor(item);
    if (!item_ || item != item_ || !point || vertices_.empty())
        return 0;
    // The pointer position goes into a copy, so vertices_ holds clicked points alone. After one
    // click the annotation therefore shows two points.
    std::vector<FloatPoint> points = vertices_;
    points.push_back(item_->DeviceToPagePoint(*point));
    ShowPoints(std::move(points));
    RedrawLiveAnnotation(item_);
    return 1;
}

// Adds no vertex itself; the shape ends with those the presses have collected, whichever page item
// the double click lands on.
int VertexShapeTool::OnLButtonDblClk(PageViewItem* item, uint32_t, IntPoint*) {
    if (!item || !item_)
        return 0;
    Finish();
    return 1;
}

void VertexShapeTool::ShowPoints(std::vector<FloatPoint> points) {
    // The annotation is made on first use, so a single click without a move leaves nothing on the
    // page. When it cannot be made, annotation_ stays null and the next move tries again.
    if (!annotation_) {
        annotation_ = CreateStyledAnnot(*host_, item_, kind_.type, AnnotColorSource::PickedOrDefaults,
                                        kind_.type == kAnnotPolygon);
        if (!annotation_)
            return;
        if (kind_.measureIntent != kMeasureNone)
            annotation_->SetMeasureIntent(kind_.measureIntent);
    }
    // SetPoints takes an array of pointers. They point into the local points vector, which must
    // not grow between here and that call.
    std::vector<FloatPoint*> pointers;
    for (FloatPoint& p : points)
        pointers.push_back(&p);
    annotation_->SetPoints(pointers.data(), static_cast<int>(pointers.size()), 0);
    // The appearance is built from the points, so it has to be generated again after they change.
    annotation_->GenerateAppearance();
}

// Closes a perimeter by repeating its first vertex, unless the last one already lies within a
// pixel of it in both directions. Three vertices ending at device (140, 100) with a start at (100,
// 100) become four points; an end at (101, 101) adds none. Other kinds keep their vertices as
// clicked.
std::vector<FloatPoint> VertexShapeTool::FinalPoints() const {
    std::vector<FloatPoint> points = vertices_;
    if (kind_.measureIntent != kMeasurePerimeter || points.size() < 3)
        return points;
    const IntPoint first = item_->PageToDevicePoint(points.front());
    const IntPoint last = item_->PageToDevicePoint(points.back());
    if (std::abs(last.x - first.x) >= kOpenGap || std::abs(last.y - first.y) >= kOpenGap)
        points.push_back(points.front());
    return points;
}

void VertexShapeTool::Finish() {
    PageViewItem* item = item_;
    IPDF_Annot* made = annotation_;
    // Replaces the rubber-band point with the clicked vertices. This must precede the reset,
    // because FinalPoints reads vertices_ and item_.
    if (made)
        ShowPoints(FinalPoints());
    // Cleared before the tool can be left: Deactivate discards whatever annotation_ holds, and
    // would otherwise remove the finished shape.
    annotation_ = nullptr;
    ResetGesture();
    // Leaving the tool clears the selection, so the new shape is selected after.
    if (!stay_)
        ReturnToHandTool(*host_);
    if (made)
        FinishCreatedAnnot(*host_, item, made);
    else
        ClearToolSelection(*host_);
    RedrawLiveAnnotation(item);
}

// Harmless without a live shape, and leaves vertices_ and item_ for ResetGesture to clear.
void VertexShapeTool::DiscardLiveShape() {
    RemoveLiveAnnotation(item_, annotation_);
    annotation_ = nullptr;
}

void VertexShapeTool::ResetGesture() {
    active_ = 0;
    vertices_.clear();
    item_ = nullptr;
}

PolygonTool::PolygonTool(AnnotWorkspace& workspace, bool measured)
    : VertexShapeTool(workspace, measured ? kArea : kPolygon) {}

PolylineTool::PolylineTool(AnnotWorkspace& workspace, bool measured)
    : VertexShapeTool(workspace, measured ? kPerimeter : kPolyline) {}
