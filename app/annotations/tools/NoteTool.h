// NoteTool: the "Note" tool places a sticky note where the user clicks: a 20 x 20
// Text annotation whose top-left corner is the click, with its Popup annotation; the note's
// pop-up opens for typing, the note is one undo step and becomes the selection. While the tool
// is current the mouse belongs to it. Its colour popup hangs on its tool-strip button and
// sets the colour of the next notes.
#pragma once

#include "annotations/popups/ToolPopupSlot.h"
#include "base/host/ToolInterface.h"

class AnnotWorkspace;

class NoteTool final : public ToolInterface {
public:
    static constexpr char kName[] = "Note";
    // The note's side in page units.
    static constexpr float kSide = 20.0f;
    static constexpr float kOpacity = 0.8f;

    explicit NoteTool(AnnotWorkspace& workspace);

    void SetHost(AppHost* host) override { host_ = host; }
    void Release() override { pressed_ = 0; }
    const char* GetName() override { return kName; }
    void Activate(int argument) override;
    void Deactivate(ToolInterface* replacement) override;
    int OnLButtonDown(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int OnLButtonUp(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int OnLButtonDblClk(PageViewItem*, uint32_t, IntPoint*) override { return 1; }
    int OnMouseMove(PageViewItem*, uint32_t, IntPoint*) override { return 1; }
    int OnRButtonDown(PageViewItem*, uint32_t, IntPoint*) override { return 1; }
    int OnRButtonUp(PageViewItem*, uint32_t, IntPoint*) override { return 1; }
    int OnExtraClick(PageViewItem*, uint32_t, IntPoint*) override { return 1; }
    int OnMouseWheel(PageViewItem*, uint32_t, int, IntPoint*) override { return 1; }
    int IsBusy() override { return pressed_; }

private:
    AnnotWorkspace& workspace_;
    AppHost* host_ = nullptr;
    int pressed_ = 0;
    int stay_ = 0;
    ToolPopupSlot colorPopup_;
};
