// HandPanning: what the neutral "Hand" tool does in a page view. A press away from text
// starts a pan that drags the document with the mouse; a press on text hands this press and
// the following events to the "SelectText" tool, which selects text on the Hand's behalf
// until the next press away from text. The page view routes its events here while "Hand"
// is the current tool.
#pragma once

#include "base/host/ToolInterface.h"

class PdfView;

class HandPanning final : public ToolInterface {
public:
    static constexpr char kName[] = "Hand";

    HandPanning(PdfView& view, AppHost& host) : view_(view), host_(host) {}

    void SetHost(AppHost*) override {}
    // Forgets the delegate and any pan.
    void Release() override;
    const char* GetName() override { return kName; }
    void Activate(int) override {}
    void Deactivate(ToolInterface*) override {}

    int IsBusy() override;
    int OnLButtonDown(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int OnLButtonUp(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int OnLButtonDblClk(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int OnMouseMove(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int OnRButtonDown(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int OnRButtonUp(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int OnMouseWheel(PageViewItem* item, uint32_t flags, int delta, IntPoint* point) override;
    int Copy(PageViewItem* item) override;
    int SelectAll(PageViewItem* item) override;
    int OnCommand(PageViewItem* item, int id) override;

    // The "SelectText" tool while it selects for the Hand; null otherwise.
    ToolInterface* Delegate() const { return delegate_; }
    bool IsPanning() const { return panning_; }

private:
    bool IsOverText(PageViewItem* item, const IntPoint& point) const;
    // The "SelectText" tool, looked up by name; null when none is registered.
    ToolInterface* TextTool();

    PdfView& view_;
    AppHost& host_;
    IntPoint press_{0, 0};
    IntPoint last_{0, 0};
    bool panning_ = false;
    ToolInterface* delegate_ = nullptr;
};
