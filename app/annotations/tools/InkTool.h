// InkTool: the "Ink" tool draws freehand. While the left button is held it collects
// the pointer's positions, clamped to the page, and shows the growing stroke in the colour
// and width the annotation will get; on release the stroke becomes one Ink annotation, one
// undo step. A press and release whose points all stayed within 4 pixels of the press is a
// click and makes nothing. The tool stays current and selects nothing. Its stroke popup
// hangs on its tool-strip buttons and sets the style of the next strokes.
#pragma once

#include <vector>

#include "annotations/popups/ToolPopupSlot.h"
#include "base/host/ToolInterface.h"
#include "pdsdk_types.h"

class AnnotWorkspace;

class InkTool final : public ToolInterface {
public:
    static constexpr char kName[] = "Ink";

    explicit InkTool(AnnotWorkspace& workspace);

    void SetHost(AppHost* host) override { host_ = host; }
    void Release() override { ResetGesture(); }
    const char* GetName() override { return kName; }
    void Activate(int argument) override;
    void Deactivate(ToolInterface* replacement) override;
    int OnLButtonDown(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int OnLButtonUp(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int OnLButtonDblClk(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int OnMouseMove(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int DrawOverlay(PageViewItem* item, QPainter* painter) override;
    int IsBusy() override { return busy_; }

private:
    void ResetGesture();
    // The colour the stroke's annotation gets (0x00BBGGRR).
    int StrokeColor() const;

    AnnotWorkspace& workspace_;
    AppHost* host_ = nullptr;
    int busy_ = 0;
    IntPoint start_{-1, -1};
    // Whether the pointer has been 4 pixels or more away from the press.
    bool leftClickBox_ = false;
    std::vector<IntPoint> points_;
    PageViewItem* item_ = nullptr;
    int activation_ = 0;
    ToolPopupSlot stylePopup_;
};
