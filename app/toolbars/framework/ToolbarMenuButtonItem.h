// The two button looks built on ToolbarButtonItem: the tool button with a filled rounded
// background while hot, pressed or checked (ToolbarMenuButtonItem), and the top-level tab
// with its underline (ToolbarTabButtonItem).
#pragma once

#include "toolbars/framework/ToolbarButtonItem.h"

class ToolbarMenuButtonItem : public ToolbarButtonItem {
public:
    void Paint(QPainter& painter) override;
    void OnLButtonUp(QPoint point) override;

    // Paint the hot background while hot and while pressed.
    void SetFillWhenHot(bool on) { fillWhenHot_ = on; }
    bool FillsWhenHot() const { return fillWhenHot_; }
    // Releasing the checked button unchecks it and sends its command again.
    void SetUncheckOnClick(bool on) { uncheckOnClick_ = on; }
    bool UnchecksOnClick() const { return uncheckOnClick_; }

protected:
    // The base look alone, without this class's background.
    void PaintBase(QPainter& painter) { ToolbarButtonItem::Paint(painter); }

private:
    bool fillWhenHot_ = false;
    bool uncheckOnClick_ = false;
};

class ToolbarTabButtonItem : public ToolbarMenuButtonItem {
public:
    static constexpr int kUnderlineHotSlot = 190;
    static constexpr int kUnderlineCheckedSlot = 191;

    // The base look, then an underline 4 pixels above the baseline while checked or hot.
    void Paint(QPainter& painter) override;
};

// A rounded rectangle whose corner radii are (width / divisor) / 2 and (height / divisor) / 2,
// both the smaller one when they differ by more than 10; stroked, then filled when asked (a
// fill colour without alpha takes the pen colour).
void DrawRoundRectPath(QPainter& painter, float x, float y, float width, float height, float divisor, uint32_t penColor,
                       float penWidth, bool fill, uint32_t fillColor);
