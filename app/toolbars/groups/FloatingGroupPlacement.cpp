/*
 * Computes positions for the floating groups from plain rectangles, without touching a window.
 * PlaceGroupRect lists candidate positions in order of preference, pulls each inside the bounds
 * and stops at the first that is clear of the obstacles. FloatingGroupsInset turns group widths
 * into one margin for both sides of the strip.
 */
#include "toolbars/groups/FloatingGroupPlacement.h"

#include <algorithm>

namespace {

constexpr int kMaxPositions = 8;
constexpr int kNearStripRoom = 34;

}  // namespace

// std::clamp is undefined when low exceeds high, so that case is answered first.
int KeepInside(int value, int low, int high) { return high < low ? low : std::clamp(value, low, high); }

QRect PlaceGroupRect(QSize size, std::span<const GroupCandidate> candidates, int centreY, const QRect& bounds,
                     bool skipFirstRow, const std::vector<QRect>& obstacles) {
    const int w = size.width();
    const int h = size.height();
    if (w <= 0 || h <= 0)
        return {};
    // With centreY 28 and height 30 the first row starts at y 13 and the lower one at 65.
    const int top = centreY - h / 2;
    const int lowerRow = top + h + kGroupGap;
    std::vector<QPoint> positions;
    const auto add = [&](int x, bool rightAnchored, int y) {
        // Three candidates on both rows plus the edge position make 7. A fourth would make 9, and
        // the last, the view's left edge, would be dropped.
        if (static_cast<int>(positions.size()) < kMaxPositions)
            positions.emplace_back(rightAnchored ? x - w : x, y);
    };
    if (!skipFirstRow) {
        for (const GroupCandidate& candidate : candidates)
            add(candidate.x, candidate.rightAnchored, top);
    }
    for (const GroupCandidate& candidate : candidates)
        add(candidate.x, candidate.rightAnchored, lowerRow);
    add(bounds.x() + kGroupEdgeGap, false, lowerRow);

    // One past the last column; QRect::right() would be one less.
    const int right = bounds.x() + bounds.width();
    const int bottom = bounds.y() + bounds.height();
    QRect chosen;
    for (const QPoint& position : positions) {
        // In bounds 500 wide from x 0, a group 100 wide is held between x 12 and 388.
        const int x = KeepInside(position.x(), bounds.x() + kGroupEdgeGap, right - w - kGroupEdgeGap);
        const int y = KeepInside(position.y(), bounds.y() + kGroupEdgeGap, bottom - h - kGroupEdgeGap);
        chosen = QRect(x, y, w, h);
        const bool free = std::none_of(obstacles.begin(), obstacles.end(),
                                       [&](const QRect& obstacle) { return obstacle.intersects(chosen); });
        if (free)
            break;
    }
    return chosen;
}

int FloatingGroupsInset(int layoutCase, int fileWidth, int tabWidth, int zoomWidth) {
    int left = 0;
    if (layoutCase == 0)
        left = fileWidth > 0 ? fileWidth + kGroupGap + tabWidth : tabWidth;
    else if (layoutCase == 1)
        left = tabWidth;
    else
        return kGroupEdgeGap;
    const int right = zoomWidth;
    // The larger side serves both. In case 0 with widths 60, 100 and 80, left is 60 + 22 + 100 =
    // 182, so the result is max(182 + 34, 80 + 34) = 216.
    return std::max(left + (left > 0 ? kNearStripRoom : kGroupEdgeGap),
                    right + (right > 0 ? kNearStripRoom : kGroupEdgeGap));
}
