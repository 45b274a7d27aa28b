// The grips of a placed signature and its starting size: which part a point is on, what a
// drag of each part gives with and without Shift, and how large a stored signature lands.
#include <gtest/gtest.h>

#include "annotations/signatures/HandSignatureTool.h"
#include "annotations/signatures/SignatureHandles.h"

namespace {

namespace handles = signature_handles;

// 100 wide and 50 high, so Shift has a 2:1 shape to keep; the centre is (150, 125).
constexpr IntRect kRect{100, 100, 200, 150};

bool Same(const IntRect& a, const IntRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(SignatureHandlesTest, EachPartOfTheRectangleHasItsHandle) {
    struct Case {
        IntPoint point;
        int part;
    };
    // A grip reaches past the edge: (203, 98) lies 3 right of and 2 above the corner and still
    // counts as top right. An edge answers 5 units in, as (150, 105) does for the top. (106, 106)
    // lies within the rectangle, 6 in from both sides, and is expected as kOutside, so kInside is
    // not a plain containment test.
    const Case cases[] = {
        {{100, 100}, handles::kTopLeft},   {{203, 98}, handles::kTopRight}, {{199, 149}, handles::kBottomRight},
        {{97, 153}, handles::kBottomLeft}, {{150, 105}, handles::kTop},     {{195, 125}, handles::kRight},
        {{150, 145}, handles::kBottom},    {{105, 125}, handles::kLeft},    {{150, 125}, handles::kInside},
        {{300, 125}, handles::kOutside},   {{106, 106}, handles::kOutside},
    };
    for (const Case& c : cases)
        EXPECT_EQ(handles::HitTest(kRect, c.point), c.part) << c.point.x << "," << c.point.y;
}

TEST(SignatureHandlesTest, DraggingAHandleMovesItsEdgesAndShiftKeepsTheProportions) {
    struct Case {
        int part;
        IntPoint to;
        bool shift;
        IntRect expected;
    };
    // With Shift the width leads and the opposite corner stays put: top left dragged to x 150
    // leaves a width of 50, hence a height of 25 and a top of 150 - 25 = 125; the pointer's y of
    // 90 has no say. The left edge dragged past the right one to 250 gives 200 to 250, with the
    // sides swapped so that left stays below right.
    const Case cases[] = {
        {handles::kBottomRight, {240, 190}, false, {100, 100, 240, 190}},
        {handles::kBottomRight, {300, 190}, true, {100, 100, 300, 200}},
        {handles::kTopLeft, {150, 90}, true, {150, 125, 200, 150}},
        {handles::kRight, {300, 125}, false, {100, 100, 300, 150}},
        {handles::kLeft, {250, 125}, false, {200, 100, 250, 150}},
        {handles::kTop, {150, 80}, false, {100, 80, 200, 150}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Same(handles::ResizeByHandle(kRect, c.part, c.to, c.shift), c.expected)) << c.part;
    EXPECT_TRUE(Same(handles::Offset(kRect, 5, -5), IntRect{105, 95, 205, 145}));
}

TEST(SignatureHandlesTest, AStoredSignatureLandsAtHalfItsSizeAtMostTwoHundredPoints) {
    struct Case {
        float width, height;
        int placedWidth, placedHeight;
    };
    // Half of 300 x 90 fits as it is. Half of 1000 x 200 is too wide, so the factor is 200 / 1000
    // and the height 40. For 1000 x 600 the factor is 200 / 600, which gives 333 x 200.
    const Case cases[] = {
        {300, 90, 150, 45},
        {1000, 600, 333, 200},  // the height's factor replaces the width's
        {1000, 200, 200, 40},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HandSignatureTool::PlacedSize(c.width, c.height), QSize(c.placedWidth, c.placedHeight)) << c.width;
}

}  // namespace
