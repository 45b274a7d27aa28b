/*
 * Checks how a scroll bar turns its range, page and position into a thumb, and mouse presses,
 * moves and releases into scroll reports. Each test gets a new bar whose signal is recorded in a
 * list, sets a range, then calls the mouse methods directly, without Qt delivering events. What a
 * press hits decides what follows: the thumb starts a drag that reports on moves, while other
 * places on the bar report one step on release.
 */
#include <gtest/gtest.h>

#include <QWidget>

#include <vector>

#include "qt_app.h"
#include "ui/ScrollBarHelper.h"

namespace {

struct Report {
    int code;
    int position;
    bool operator==(const Report&) const = default;
};

// A vertical bar with a 299-pixel track along the owner's left edge, from y = 0.
class ScrollBarTest : public testing::Test {
protected:
    void SetUp() override {
        EnsureQtApplication();
        owner = std::make_unique<QWidget>();
        bar = std::make_unique<ScrollBarHelper>(owner.get(), ScrollBarHelper::kVertical);
        bar->track = QRect(0, 0, 10, 299);
        // The signal's first argument is not recorded; the tests look only at the code and the
        // position.
        QObject::connect(bar.get(), &ScrollBarHelper::Scroll, [this](int, int code, int position) {
            reports.push_back({code, position});
        });
    }

    std::unique_ptr<QWidget> owner;
    // Declared after the owner, so the bar is destroyed before the widget it was made for.
    std::unique_ptr<ScrollBarHelper> bar;
    std::vector<Report> reports;
};

TEST_F(ScrollBarTest, ThumbLengthFollowsThePage) {
    struct Case {
        int maximum;
        int thumb;
        bool shortThumb;
    };
    // A short thumb changes how the next range is measured, so the short case comes last.
    const Case cases[] = {{299, 300, false}, {2999, 30, false}, {99999, 16, true}};
    // The thumb is to the page as the page is to the range: 300 * 300 / 3000 gives 30. For 100000
    // units that would be less than one pixel, so the least length of 16 applies.
    for (const Case& c : cases) {
        bar->SetRange(0, c.maximum, 300);
        EXPECT_EQ(bar->GetThumbRect().height(), c.thumb) << c.maximum;
        EXPECT_EQ(bar->IsShortThumb(), c.shortThumb) << c.maximum;
    }
    bar->SetRange(0, 99999, 300);
    bar->SetPos(50000);  // a short thumb travels page - 16 over the range
    // About 142. The expected value repeats the float calculation and its truncation, so that
    // rounding cannot make the two differ.
    EXPECT_EQ(bar->GetThumbRect().top(), static_cast<int>(50000 * (284.0f / 100000.0f)));
    EXPECT_EQ(bar->GetThumbRect().left(), 1);
    EXPECT_EQ(bar->GetThumbRect().width(), 8);
}

TEST_F(ScrollBarTest, DraggingPastTheEndReportsTheLastPositionExactly) {
    bar->SetRange(0, 2999, 300);
    ASSERT_TRUE(bar->OnLButtonDown(5, 0));  // the very first pixel of the thumb still drags
    EXPECT_TRUE(bar->OnMouseMove(true, 5, 100));
    ASSERT_FALSE(reports.empty());
    // The thumb moves 0.1 pixel per unit, so 100 pixels are about 1000 units.
    EXPECT_EQ(reports.back(), (Report{ScrollBarHelper::kThumbTrack, static_cast<int>(100 / 0.1f)}));
    EXPECT_TRUE(bar->OnMouseMove(true, 5, 5000));
    // Dragging stops a page before the maximum, at 2699.
    EXPECT_EQ(reports.back(), (Report{ScrollBarHelper::kThumbTrack, 2999 - 300}));
    const size_t dragged = reports.size();
    EXPECT_TRUE(bar->OnLButtonUp(5, 5000));
    EXPECT_EQ(reports.size(), dragged);  // no page step after a drag
}

TEST_F(ScrollBarTest, ClicksBesideTheThumbStepOnRelease) {
    bar->SetRange(0, 2999, 300);
    bar->SetPos(1000);  // thumb at 100 .. 129
    struct Case {
        const char* what;
        QPoint at;
        int code;
    };
    const Case cases[] = {
        {"above", {5, 50}, ScrollBarHelper::kPageUp},
        {"below", {5, 200}, ScrollBarHelper::kPageDown},
        {"in the margin across the bar", {0, 110}, ScrollBarHelper::kLineUp},
    };
    // The press alone must report nothing. In the last case y lies within the thumb's 100 to 129,
    // but the thumb starts at x = 1, so x = 0 misses it.
    for (const Case& c : cases) {
        reports.clear();
        ASSERT_TRUE(bar->OnLButtonDown(c.at.x(), c.at.y())) << c.what;
        EXPECT_TRUE(reports.empty()) << c.what;
        EXPECT_TRUE(bar->OnLButtonUp(c.at.x(), c.at.y())) << c.what;
        ASSERT_EQ(reports.size(), 1u) << c.what;
        EXPECT_EQ(reports[0].code, c.code) << c.what;
    }
}

TEST_F(ScrollBarTest, OnlyAPressOnTheThumbDragsIt) {
    bar->SetRange(0, 2999, 300);
    // The thumb covers 0 to 29, so this press lands below it.
    ASSERT_TRUE(bar->OnLButtonDown(5, 200));
    bar->OnMouseMove(true, 5, 250);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(bar->GetThumbRect().top(), 0);
}

TEST_F(ScrollBarTest, HoverAndOutsideEvents) {
    bar->SetRange(0, 2999, 300);
    EXPECT_FALSE(bar->OnLButtonDown(50, 50));
    EXPECT_FALSE(bar->OnLButtonUp(50, 50));
    EXPECT_TRUE(bar->OnMouseMove(false, 5, 10));
    EXPECT_TRUE(bar->IsHovered());
    EXPECT_TRUE(bar->OnMouseMove(false, 5, 200));
    EXPECT_FALSE(bar->IsHovered());
    // Hovering again first makes the next check prove that leaving the bar clears the state.
    bar->OnMouseMove(false, 5, 10);
    EXPECT_FALSE(bar->OnMouseMove(false, 50, 10));
    EXPECT_FALSE(bar->IsHovered());
}

TEST_F(ScrollBarTest, EmptyRangeDoesNotDivideByZero) {
    // A range from 0 to -1 holds no units, so the scale is 0 and the thumb keeps its least length.
    bar->SetRange(0, -1, 300);
    bar->SetPos(10);
    EXPECT_EQ(bar->GetUnitScale(), 0.0f);
    EXPECT_EQ(bar->GetThumbRect().height(), 16);
}

}  // namespace
