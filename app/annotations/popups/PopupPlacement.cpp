/*
 * Works out a popup rectangle from plain numbers, trying above and below the anchor first, then
 * right, left and finally over it.
 */
#include "annotations/popups/PopupPlacement.h"

#include <algorithm>

namespace {

// Distance of the popup from the anchor and from the edges of the bounds.
constexpr int kPlacementGap = 8;

// Applies the low limit, then the high one, which wins when the extent does not fit. With 0 to 100
// and extent 30, -5 becomes 8 and 80 becomes 62.
int ClampInto(int x, int extent, int low, int high) {
    x = std::max(x, low + kPlacementGap);
    if (x + extent > high - kPlacementGap)
        x = high - kPlacementGap - extent;
    return x;
}

}  // namespace

IntRect PlacePopupNear(const IntRect& anchor, IntPoint point, int width, int height, const IntRect& bounds,
                       int margin) {
    const int a = std::max(margin, 0);
    const int w = width - 2 * a;
    const int h = height - 2 * a;
    if (w <= 0 || h <= 0)
        return IntRect{anchor.left, anchor.top, anchor.left + width, anchor.top + height};
    const auto fits = [&](int y) { return y >= bounds.top + kPlacementGap && y + h <= bounds.bottom - kPlacementGap; };
    const auto sideY = [&](bool below) {
        return below ? anchor.bottom + kPlacementGap : anchor.top - h - kPlacementGap;
    };
    const bool preferBelow = anchor.bottom - point.y < point.y - anchor.top;
    int x = 0;
    int y = 0;
    if (fits(sideY(preferBelow)) || fits(sideY(!preferBelow))) {
        y = fits(sideY(preferBelow)) ? sideY(preferBelow) : sideY(!preferBelow);
        // An anchor less than twice as wide as the popup centres it; along a wider one the popup
        // follows the point.
        const int centre = anchor.right - anchor.left < 2 * w ? (anchor.left + anchor.right) / 2 : point.x;
        x = ClampInto(centre - w / 2, w, bounds.left, bounds.right);
    } else {
        y = ClampInto(point.y - h / 2, h, bounds.top, bounds.bottom);
        x = anchor.right + kPlacementGap;
        if (x + w > bounds.right - kPlacementGap) {
            x = anchor.left - w - kPlacementGap;
            if (x < bounds.left + kPlacementGap)
                x = ClampInto(point.x - w / 2, w, bounds.left, bounds.right);
        }
    }
    // Adds the margin back, so the result has the full width and height passed in.
    return IntRect{x - a, y - a, x - a + width, y - a + height};
}
