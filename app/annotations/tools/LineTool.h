// LineTool: the "Line" and "Distance" tools, both making Line annotations.
// "Line" draws a straight line by dragging (Shift snaps it to the nearest 45 degrees); it stays
// current and selects the new line. "Distance" makes a ruler dimension: two end points set by a
// drag or by two clicks and clamped to the page, then the pointer pulls out the leader lines
// and a click finishes it; "Hand" becomes current and the dimension is selected. The points
// are kept in page space with their page, so scrolling or zooming mid-gesture moves nothing;
// a press on another page ends the dimension under way. Each annotation is one undo step.
// "Distance" hangs the distance style panel on the measuring tools' button.
#pragma once

#include "annotations/popups/MeasurePanelSlot.h"
#include "annotations/popups/ToolPopupSlot.h"
#include "base/host/ToolInterface.h"
#include "pdsdk_types.h"

class AnnotWorkspace;
class IPDF_Annot;

class LineTool final : public ToolInterface {
public:
    enum class Mode { Line, Distance };
    static constexpr char kLineName[] = "Line";
    static constexpr char kDistanceName[] = "Distance";

    LineTool(AnnotWorkspace& workspace, Mode mode);

    void SetHost(AppHost* host) override { host_ = host; }
    void Release() override;
    const char* GetName() override;
    void Activate(int argument) override;
    void Deactivate(ToolInterface* replacement) override;
    int OnLButtonDown(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int OnLButtonUp(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int OnLButtonDblClk(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int OnMouseMove(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int OnMouseWheel(PageViewItem* item, uint32_t flags, int delta, IntPoint* point) override;
    int DrawOverlay(PageViewItem* item, QPainter* painter) override;
    int IsBusy() override { return busy_; }

    // The command of the tool's own tool-strip button and of the group button it sits in.
    int ToolCommand() const;
    int GroupCommand() const;

private:
    // Where a dimension stands: no point yet, the first point clicked, the leader being pulled.
    enum class Phase { Waiting, FirstPointSet, PullingLeader };

    int LineButtonDown(PageViewItem* item, const IntPoint& point);
    int LineMouseMove(uint32_t flags, const IntPoint& point);
    int LineButtonUp(PageViewItem* item, uint32_t flags, const IntPoint& point);
    int DistanceButtonDown(PageViewItem* item, const IntPoint& point);
    int DistanceMouseMove(const IntPoint& point);
    int DistanceButtonUp(const IntPoint& point);

    // The end of a line dragged to the point: the point itself, or with snap the point at the
    // same distance from the start on the nearest multiple of 45 degrees.
    IntPoint LineEnd(const IntPoint& point, bool snap) const;
    IntPoint StartOnScreen() const;
    // Puts the line's end at the device point, making the line when there is none yet.
    void MoveEndTo(const IntPoint& device);
    // The leader lines reach towards the page point, at least 18 and at most 200 units long.
    void PullLeaderTo(const FloatPoint& page);
    void BeginLeader();
    // The annotation under way becomes a finished one: points, Popup, undo step, selection.
    void Finish();
    void DiscardLiveLine();
    void ResetGesture();
    void ClickOnSelection(PageViewItem* item, const IntPoint& point);

    AnnotWorkspace& workspace_;
    AppHost* host_ = nullptr;
    Mode mode_;
    Phase phase_ = Phase::Waiting;
    int buttonDown_ = 0;
    IPDF_Annot* annotation_ = nullptr;
    int busy_ = 0;
    int dragging_ = 0;
    // Page space on the page of item_.
    FloatPoint start_{0, 0};
    FloatPoint end_{0, 0};
    bool hasStart_ = false;
    bool hasEnd_ = false;
    PageViewItem* item_ = nullptr;
    int keepCurrent_ = 0;
    ToolPopupSlot stylePopup_;
    MeasurePanelSlot measurePanel_;
};
