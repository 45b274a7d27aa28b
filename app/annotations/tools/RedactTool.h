// RedactTool ("Redact"): marks what is to be redacted. A drag that starts on page text marks
// the selected text, one mark per line; a drag elsewhere, or with Alt held, marks the dragged
// rectangle; a double click on an image marks the image. Each of these is one undo step.
// Escape goes back to the hand. The tool keeps the appearance that new marks and cover blocks
// take.
#pragma once

#include "base/host/ToolInterface.h"
#include "pdsdk_types.h"
#include "security/redaction/RedactionAppearance.h"
#include "security/redaction/RedactionMarks.h"

#include <vector>

class RedactTool final : public ToolInterface {
public:
    static constexpr char kName[] = "Redact";
    // A drag must pass this many pixels in both directions to mark a rectangle.
    static constexpr int kMinDragPixels = 3;

    RedactionAppearance& Appearance() { return appearance_; }

    void SetHost(AppHost* host) override { host_ = host; }
    void Release() override { Reset(); }
    const char* GetName() override { return kName; }
    void Activate(int argument) override;
    void Deactivate(ToolInterface* replacement) override;
    int OnLButtonDown(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int OnLButtonUp(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int OnLButtonDblClk(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int OnMouseMove(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int DrawOverlay(PageViewItem* item, QPainter* painter) override;
    int OnKeyDown(uint32_t key, uint32_t flags) override;
    int IsBusy() override { return pressed_; }

private:
    // Marks the text selected on the pressed page, one mark per line; false when none is.
    bool MarkSelectedText();
    void MarkDraggedRect();
    // Makes the marks as one undo step.
    void MarkAsOneStep(PageViewItem* item, const std::vector<PageRect>& rects, RedactMarkKind kind);
    ToolInterface* SelectText() const;
    void Reset();

    AppHost* host_ = nullptr;
    RedactionAppearance appearance_;
    bool pressed_ = false;
    bool textMode_ = false;
    PageViewItem* item_ = nullptr;
    IntPoint start_{-1, -1};
    IntPoint current_{-1, -1};
};
