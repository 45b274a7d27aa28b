// StateImageCell: a window-less image button that a dialog embeds and draws itself, showing
// one of four images by its state.
#pragma once

#include <QImage>
#include <QRect>

#include <array>
#include <cstdint>

class QPainter;

struct StateImageCell {
    enum State : int { kNormal = 0, kHover = 1, kPressed = 2, kDisabled = 3 };

    QRect rect;  // in the host's client coordinates
    int state = kNormal;
    // Images per state, owned by the host dialog; null when there is none.
    std::array<const QImage*, 4> images{};
    uint32_t background = 0xFFFFFFFF;
    bool visible = false;

    // Stores a new state; answers whether it changed (the caller repaints then).
    bool SetItemStateValue(int newState);
    bool RectHitTest(const QPoint& point) const { return rect.contains(point); }
    // Nothing while hidden or without an image for the state (any unknown state draws as
    // normal); otherwise the background, then the image centred in the rectangle.
    void DrawStateImageCentered(QPainter& painter) const;
};
