// EraserTool: the "Eraser" rubs out parts of ink annotations. While the left button
// is held, every stroke point inside a 20 x 20 pixel square around the pointer goes; other
// annotation types stay as they are. One drag is one undo step; an ink annotation erased to
// nothing leaves its page in that step. The eraser is always busy, so it gets the mouse even
// over annotations a handler would take.
#pragma once

#include <vector>

#include "annotations/AnnotGeometry.h"
#include "annotations/AnnotRef.h"
#include "base/host/ToolInterface.h"

class UndoManager;

class EraserTool final : public ToolInterface {
public:
    static constexpr char kName[] = "Eraser";
    // Half the side of the erasing square, in pixels.
    static constexpr int kReach = 10;

    void SetHost(AppHost* host) override { host_ = host; }
    void Release() override { touched_.clear(); }
    const char* GetName() override { return kName; }
    void Activate(int argument) override;
    void Deactivate(ToolInterface* replacement) override;
    int OnLButtonDown(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int OnLButtonUp(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int OnMouseMove(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int DrawOverlay(PageViewItem*, QPainter*) override { return 1; }
    int IsBusy() override { return 1; }

private:
    // An ink annotation the drag has changed, as it was before.
    struct Touched {
        AnnotRef ref;
        AnnotGeometry before;
    };
    void EraseAt(PageViewItem* item, const IntPoint& point);
    // Ends the drag: what it changed becomes one undo step and marks the document.
    void EndDrag();
    // The undo step of the ink annotations the drag touched; an emptied one leaves its page.
    void RecordErase(UndoManager& undo, PageViewItem* item, const std::vector<Touched>& touched);

    AppHost* host_ = nullptr;
    int erasing_ = 0;
    PageViewItem* item_ = nullptr;
    std::vector<Touched> touched_;
};
