/*
 * Checks the arithmetic that places the caption's tabs, overflow button and new-tab button.
 * LayoutCaptionTabs takes plain values and returns rectangles, so neither a widget nor a
 * QApplication is needed. Tabs first share the strip's width; once they would shrink below the
 * minimum, a run of them is shown that moves to include the selected one, and the rest get empty
 * rectangles.
 */
#include <gtest/gtest.h>

#include "caption/CaptionTabLayout.h"

namespace {

// The strip starts at 100, 7 and not at the origin, so a layout that forgot the offset would fail.
// A selected index of -1 means no selection.
CaptionTabLayoutInput Input(int count, int available, int selected = -1, int firstVisible = 0) {
    CaptionTabLayoutInput input;
    input.tabCount = count;
    input.selected = selected;
    input.firstVisible = firstVisible;
    input.left = 100;
    input.top = 7;
    input.availableWidth = available;
    return input;  // tabs 300 at most, 120 at least, 2 apart; new-tab 32, overflow 28
}

TEST(CaptionTabLayoutTest, TabsShareTheWidthBetweenTheirBounds) {
    // The 34 in the sums is the new-tab button with its gap. Nine tabs have eight gaps, so (1200 -
    // 34 - 16) / 9 = 127.7, which is rounded down to 127.
    const struct {
        int count;
        int available;
        int width;  // of every tab
    } cases[] = {
        {1, 1200, 300}, {3, 1200, 300},  // 3 x 300 + gaps + button fit
        {4, 1200, 290},                  // (1200 - 34 - 6) / 4
        {8, 1200, 144},                  // (1200 - 34 - 14) / 8
        {9, 1200, 127},
    };
    for (const auto& c : cases) {
        const CaptionTabLayoutResult result = LayoutCaptionTabs(Input(c.count, c.available, c.count - 1));
        ASSERT_EQ(result.tabs.size(), static_cast<size_t>(c.count));
        EXPECT_EQ(result.visibleCount, c.count) << c.count;
        EXPECT_TRUE(result.overflowButton.isEmpty()) << c.count;
        for (int i = 0; i < c.count; ++i) {
            EXPECT_EQ(result.tabs[i], QRect(100 + i * (c.width + 2), 7, c.width, 32)) << c.count << " tab " << i;
        }
        // QRect::right() is the last pixel inside, so 1 leads to the first pixel after the tab and
        // 2 more cross the gap.
        EXPECT_EQ(result.newTabButton.left(), result.tabs.back().right() + 1 + 2) << c.count;
    }
}

TEST(CaptionTabLayoutTest, TabsThatDoNotFitAtTheMinimumOverflow) {
    // 10 tabs need 10 x 120 + gaps: more than 1200 holds.
    const CaptionTabLayoutResult result = LayoutCaptionTabs(Input(10, 1200, 9));
    // The 30 is the overflow button with its gap, and the 2 is added back because the last tab
    // needs no gap after it: 1138 / 122 gives 9 whole tabs.
    EXPECT_EQ(result.visibleCount, 9);  // (1200 - 34 - 30 + 2) / 122
    EXPECT_FALSE(result.overflowButton.isEmpty());
    EXPECT_EQ(result.firstVisible, 1) << "the selected last tab is shown";
    EXPECT_TRUE(result.tabs[0].isEmpty());
    for (int i = 1; i < 10; ++i)
        EXPECT_GE(result.tabs[i].width(), 120) << i;
    EXPECT_EQ(result.overflowButton.left(), result.tabs[9].right() + 1 + 2);
    EXPECT_EQ(result.newTabButton.left(), result.overflowButton.right() + 1 + 2);
    EXPECT_LE(result.newTabButton.right(), 100 + 1200);
}

TEST(CaptionTabLayoutTest, TheShownWindowFollowsTheSelection) {
    // Nine of the twenty tabs fit. A run ending at tab 19 starts at 19 - 9 + 1 = 11, which is also
    // the last possible start, 20 - 9, to which 50 is pulled back. Starting at 8 it covers 8 to
    // 16, so tab 12 moves nothing.
    const struct {
        int selected, firstVisible, expectedFirst;
    } cases[] = {
        {0, 5, 0},     // selected before the window: the window starts there
        {19, 0, 11},   // after it: the window ends there
        {12, 8, 8},    // inside it: the window stays
        {-1, 50, 11},  // no selection: the window is kept within the tabs
    };
    for (const auto& c : cases) {
        const CaptionTabLayoutResult result = LayoutCaptionTabs(Input(20, 1200, c.selected, c.firstVisible));
        EXPECT_EQ(result.visibleCount, 9);
        EXPECT_EQ(result.firstVisible, c.expectedFirst) << c.selected << " from " << c.firstVisible;
        if (c.selected >= 0) {
            EXPECT_FALSE(result.tabs[c.selected].isEmpty());
        }
    }
}

TEST(CaptionTabLayoutTest, ANarrowStripStillShowsOneTab) {
    // Here (150 - 34 - 30 + 2) / 122 is 0, so the count is raised to 1. That tab keeps its 120
    // pixels even though it and both buttons are then wider than the strip.
    const CaptionTabLayoutResult result = LayoutCaptionTabs(Input(3, 150, 2));
    EXPECT_EQ(result.visibleCount, 1);
    EXPECT_EQ(result.tabs[2].width(), 120) << "never below the minimum";
    const CaptionTabLayoutResult none = LayoutCaptionTabs(Input(0, 1200));
    EXPECT_TRUE(none.tabs.empty());
    // Without tabs there is no leading gap either: the button sits at the strip's left edge.
    EXPECT_EQ(none.newTabButton.left(), 100);
}

}  // namespace
