// The tools that draw an annotation vertex by vertex: "Polygon" and "Area" (Polygon
// annotations), "Polyline" and "Perimeter" (PolyLine annotations). Each click adds a vertex;
// from the second point on the annotation follows the pointer with a rubber-band vertex, and
// a double click finishes it as one undo step and selects it. The measuring tools ("Area",
// "Perimeter") mark the annotation with their measurement, also finish on a click back on the
// first vertex, and hand back to "Hand" afterwards; "Perimeter" closes the outline it measures.
// They hang their measurement style panel on the measuring tools' button.
// The vertices are kept in page space with their page, so scrolling or zooming mid-drawing
// moves nothing; a press on another page finishes the shape under way. A tool that is left
// in the middle of a shape takes the unfinished shape away.
#pragma once

#include <vector>

#include "annotations/popups/MeasurePanelSlot.h"
#include "annotations/popups/ToolPopupSlot.h"
#include "base/host/ToolInterface.h"
#include "pdsdk_types.h"

class AnnotWorkspace;
class IPDF_Annot;

// What tells one vertex tool from another.
struct VertexToolKind {
    const char* name;
    int type;
    int measureIntent;
    int command;
    int groupCommand;
    ToolPopupSlot::Kind popup;
    // The vertices needed before a click on the first one finishes a measured shape.
    int verticesToClose;
};

class VertexShapeTool : public ToolInterface {
public:
    void SetHost(AppHost* host) override { host_ = host; }
    void Release() override;
    const char* GetName() override { return kind_.name; }
    void Activate(int argument) override;
    void Deactivate(ToolInterface* replacement) override;
    int OnLButtonDown(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int OnLButtonUp(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int OnLButtonDblClk(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int OnMouseMove(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int IsBusy() override { return active_; }

    // The command of the tool's own tool-strip button and of the group button it sits in.
    int ToolCommand() const { return kind_.command; }
    int GroupCommand() const { return kind_.groupCommand; }

protected:
    VertexShapeTool(AnnotWorkspace& workspace, const VertexToolKind& kind);

private:
    // Whether the device point lies on the first vertex, close enough to finish a measured shape.
    bool ClosesOnFirstVertex(const IntPoint& point) const;
    // Sets the annotation's points, making the annotation when there is none yet.
    void ShowPoints(std::vector<FloatPoint> points);
    // The vertices as they are saved: a perimeter of three or more comes back to its start.
    std::vector<FloatPoint> FinalPoints() const;
    void Finish();
    void DiscardLiveShape();
    void ResetGesture();

    AnnotWorkspace& workspace_;
    const VertexToolKind& kind_;
    AppHost* host_ = nullptr;
    IPDF_Annot* annotation_ = nullptr;
    int active_ = 0;
    // Page space on the page of item_.
    std::vector<FloatPoint> vertices_;
    PageViewItem* item_ = nullptr;
    int stay_ = 0;
    ToolPopupSlot stylePopup_;
    MeasurePanelSlot measurePanel_;
};

class PolygonTool final : public VertexShapeTool {
public:
    static constexpr char kPolygonName[] = "Polygon";
    static constexpr char kAreaName[] = "Area";
    // measured: the "Area" tool.
    PolygonTool(AnnotWorkspace& workspace, bool measured);
};

class PolylineTool final : public VertexShapeTool {
public:
    static constexpr char kPolylineName[] = "Polyline";
    static constexpr char kPerimeterName[] = "Perimeter";
    // measured: the "Perimeter" tool.
    PolylineTool(AnnotWorkspace& workspace, bool measured);
};
