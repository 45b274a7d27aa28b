/*
 * Works out the rectangles of the tabs, the overflow button and the new-tab button from plain
 * numbers, holding no state between calls. Tab width and the number of tabs shown are settled
 * first, then which tab comes first, and only then are the pieces placed from left to right.
 * firstVisible goes in and comes back adjusted, so passing the result in again keeps the scroll
 * position.
 */
#include "caption/CaptionTabLayout.h"

#include <algorithm>

CaptionTabLayoutResult LayoutCaptionTabs(const CaptionTabLayoutInput& in) {
    CaptionTabLayoutResult out;
    out.tabs.assign(static_cast<size_t>(std::max(in.tabCount, 0)), QRect());
    const int n = std::max(in.tabCount, 0);
    const int minimum = std::max(1, std::min(in.minimumTabWidth, in.maximumTabWidth));
    const int room = in.availableWidth - in.newTabButtonWidth - in.gap;

    int width = in.maximumTabWidth;
    int shown = n;
    if (n > 0) {
        width = std::min(in.maximumTabWidth, (room - in.gap * (n - 1)) / n);
        if (width < minimum) {
            // Not every tab fits: show as many as fit at the minimum width, beside the
            // overflow button, and share the rest of the room among them.
            const int roomForTabs = room - in.overflowButtonWidth - in.gap;
            // Five tabs in 500 pixels at the default sizes: room is 466, an equal share is 91 and
            // below 120, so roomForTabs is 436, 438 / 122 shows 3 tabs and each becomes 144 wide.
            // One tab stays shown however small the room is.
            shown = std::clamp((roomForTabs + in.gap) / (minimum + in.gap), 1, n);
            width = std::max(minimum, std::min(in.maximumTabWidth, (roomForTabs - in.gap * (shown - 1)) / shown));
        }
    }

    int first = std::clamp(in.firstVisible, 0, std::max(0, n - shown));
    if (in.selected >= 0 && in.selected < n) {
        // Moves the window by the least that brings the selected tab in: with first 0, 3 shown and
        // tab 4 selected, first becomes 2.
        if (in.selected < first)
            first = in.selected;
        else if (in.selected >= first + shown)
            first = in.selected - shown + 1;
    }
    out.firstVisible = first;
    out.visibleCount = shown;

    int x = in.left;
    for (int i = first; i < first + shown && i < n; ++i) {
        out.tabs[static_cast<size_t>(i)] = QRect(x, in.top, width, in.tabHeight);
        x += width + in.gap;
    }
    if (shown < n) {
        out.overflowButton = QRect(x, in.top, in.overflowButtonWidth, in.tabHeight);
        x += in.overflowButtonWidth + in.gap;
    }
    out.newTabButton = QRect(x, in.top, in.newTabButtonWidth, in.tabHeight);
    return out;
}
