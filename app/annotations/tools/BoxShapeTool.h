// The tools that draw a box annotation by dragging: "Rectangle" (Square annotations) and
// "Ellipse" (Circle annotations). The annotation appears with the first movement of 4 pixels
// and follows the pointer, clamped to the page; Shift makes it square. On release it is
// finished, recorded for undo and selected, and "Hand" becomes current unless the tool was
// chosen to stay; its context bar opens beside it. A release that comes back within 4 pixels
// of the press (or a deactivation in the middle of a drag) leaves nothing behind. A click on
// a selected annotation of the tool's type opens its property popup. The tool's shape popup
// hangs on its tool-strip buttons and sets the style of the next shapes.
#pragma once

#include "annotations/popups/ToolPopupSlot.h"
#include "base/host/ToolInterface.h"
#include "pdsdk_types.h"

class AnnotWorkspace;
class IPDF_Annot;

class BoxShapeTool : public ToolInterface {
public:
    void SetHost(AppHost* host) override { host_ = host; }
    void Release() override;
    const char* GetName() override { return name_; }
    void Activate(int argument) override;
    void Deactivate(ToolInterface* replacement) override;
    int OnLButtonDown(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int OnLButtonUp(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int OnLButtonDblClk(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int OnMouseMove(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int OnRButtonDown(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int OnMouseWheel(PageViewItem* item, uint32_t flags, int delta, IntPoint* point) override;
    int IsBusy() override { return busy_; }
    void OnFrameSize(int) override;

protected:
    BoxShapeTool(AnnotWorkspace& workspace, const char* name, int type, int command);

private:
    // The device box from the press to the point clamped into the page; with square set, both
    // sides are the shorter one, from the box's top-left corner.
    IntRect BoxTo(const IntPoint& point, bool square);
    // Takes the live annotation off its page again.
    void DiscardLiveShape();
    void ResetGesture();
    void HidePropertyPopup();
    // A click: the selected annotation of the tool's type under the point shows its popup.
    void ClickOnSelection(PageViewItem* item, const IntPoint& point);

    AnnotWorkspace& workspace_;
    AppHost* host_ = nullptr;
    const char* name_;
    int type_;
    IPDF_Annot* annotation_ = nullptr;
    int busy_ = 0;
    int dragging_ = 0;
    IntPoint start_{-1, -1};
    IntPoint end_{-1, -1};
    IntRect box_{0, 0, 0, 0};
    PageViewItem* item_ = nullptr;
    int stay_ = 0;
    ToolPopupSlot stylePopup_;
};

class RectangleTool final : public BoxShapeTool {
public:
    static constexpr char kName[] = "Rectangle";
    explicit RectangleTool(AnnotWorkspace& workspace);
};

class EllipseTool final : public BoxShapeTool {
public:
    static constexpr char kName[] = "Ellipse";
    explicit EllipseTool(AnnotWorkspace& workspace);
};
