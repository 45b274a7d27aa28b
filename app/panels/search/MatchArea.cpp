/*
 * Merges the rectangles of a match into one box, as far as they stay on its first line.
 */
#include "panels/search/MatchArea.h"

#include <algorithm>

FloatRect FirstLineArea(const std::vector<PageRect>& rects) {
    if (rects.empty())
        return FloatRect{0, 0, 0, 0};
    FloatRect area{rects[0].left, rects[0].bottom, rects[0].right, rects[0].top};
    for (size_t i = 1; i < rects.size(); ++i) {
        const PageRect& r = rects[i];
        // With area.bottom at 100, a rectangle from 80 to 90 gives 95 and ends the line; one from
        // 88 to 98 gives 103 and passes.
        if (area.bottom > r.top + (r.top - r.bottom) * 0.5f || area.right > r.left)
            break;
        area.left = std::min(area.left, r.left);
        area.bottom = std::min(area.bottom, r.bottom);
        area.right = std::max(area.right, r.right);
        area.top = std::max(area.top, r.top);
    }
    return area;
}
