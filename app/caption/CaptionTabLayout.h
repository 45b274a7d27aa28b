// Where the caption's tabs go: tabs share the available width equally, never wider than the
// maximum and never narrower than the minimum. When even the minimum does not fit, only a
// window of the tabs is shown, always holding the selected one, and an overflow button
// follows them.
#pragma once

#include <QRect>

#include <vector>

struct CaptionTabLayoutInput {
    int tabCount = 0;
    int selected = -1;       // -1 when no tab is selected
    int firstVisible = 0;    // the window's start from the last layout
    int left = 0;            // x of the first tab
    int top = 0;             // y of the tabs
    int availableWidth = 0;  // for tabs, the overflow button and the new-tab button
    int tabHeight = 32;
    int maximumTabWidth = 300;
    int minimumTabWidth = 120;
    int gap = 2;
    int newTabButtonWidth = 32;
    int overflowButtonWidth = 28;
};

struct CaptionTabLayoutResult {
    std::vector<QRect> tabs;  // one per tab; empty rectangles for tabs not shown
    int firstVisible = 0;
    int visibleCount = 0;
    QRect overflowButton;  // empty when every tab is shown
    QRect newTabButton;
};

CaptionTabLayoutResult LayoutCaptionTabs(const CaptionTabLayoutInput& input);
