/*
 * Checks IconLabel and CircleProgress by rendering them into images and reading the pixels.
 * KitTest sets up the theme, and its bool parameter runs each test in light and in dark mode.
 * Expected colours come from theme slots through SlotColor, which forces full alpha just as
 * PixelAt does, so the two compare directly. Plates and arcs are read at single points, some also
 * at ratio 1.5, while text is judged by the extent of the pixels it inks.
 */
#include <QTest>

#include "kit_fixture.h"
#include "ui/kit/CircleProgress.h"
#include "ui/kit/IconLabel.h"

namespace {

// Theme slot numbers, not colours: they mean something only through SlotColor.
constexpr int kLine = 66;
constexpr int kHoverPlate = 128;
constexpr int kSelectedPlate = 476;
constexpr int kTitleText = 460;

class IconLabelTest : public KitTest {};

TEST_P(IconLabelTest, PlateFollowsHoverUnlessSelected) {
    IconLabel tile;
    tile.resize(160, 40);
    tile.show();
    const QPointF plate(80, 2);
    struct Case {
        bool selected, hovered;
        int slot;
    };
    // One tile goes through all the cases, and each sets both states again, so none depends on the
    // one before.
    for (const Case c : {Case{false, false, theme_slot::kWindowBackground}, Case{false, true, kHoverPlate},
                         Case{true, true, kSelectedPlate}, Case{true, false, kSelectedPlate}}) {
        SCOPED_TRACE(testing::Message() << "selected " << c.selected << " hovered " << c.hovered);
        tile.SetSelected(c.selected);
        if (c.hovered)
            MoveMouse(tile, QPoint(80, 20));
        else
            LeaveWidget(tile);
        // IsHot follows the pointer even while the tile is selected; only the plate ignores it
        // then.
        EXPECT_EQ(tile.IsHot(), c.hovered);
        for (double ratio : {1.0, 1.5})
            EXPECT_COLOR(PixelAt(Render(tile, ratio), plate, ratio), SlotColor(c.slot));
    }
}

// Columns of an image that hold text: pixels far from the plate colour.
std::pair<int, int> InkColumns(const QImage& image, uint32_t plate) {
    // Starts as an empty range: an image without ink gives {width, -1}, with first greater than
    // last.
    int first = image.width(), last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!Near(image.pixel(x, y) | 0xFF000000u, plate, 40)) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

TEST_P(IconLabelTest, LongTitleStopsAtTheRightPaddingAfterTheImage) {
    IconLabel tile;
    tile.resize(160, 40);
    // Sixty wide letters cannot fit in 160 pixels, so the title has to be cut short.
    tile.SetTitle(QString(60, QChar('W')));
    const uint32_t plate = SlotColor(theme_slot::kWindowBackground);
    const int padding = theme->Metric(469);
    const auto [textFirst, textLast] = InkColumns(Render(tile), plate);
    EXPECT_GE(textFirst, padding);
    EXPECT_LT(textLast, 160 - padding);
    // Catches a title that was not drawn, where last is -1 and passes the check above, and one cut
    // far too early.
    EXPECT_GT(textLast, 120);

    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(0xFF000000u | 0x2060C0);
    tile.SetImage(image);
    const QImage shown = Render(tile);
    // Ten right of the padding in row 20 is the middle of a 20 x 20 image that starts at the
    // padding and is centred in the 40 high tile. The colour must match exactly.
    EXPECT_EQ(PixelAt(shown, {padding + 10.0, 20}), 0xFF2060C0u);
    const auto [withImageFirst, withImageLast] = InkColumns(shown, plate);
    EXPECT_EQ(withImageFirst, padding);  // the image
    EXPECT_LT(withImageLast, 160 - padding);
}

TEST_P(IconLabelTest, TitleAndSubtitleStackInTheMiddle) {
    IconLabel tile;
    tile.resize(200, 60);
    tile.SetTitle("Signature");
    tile.SetSubtitle("Stored 2 May");
    const QImage shown = Render(tile);
    int top = shown.height(), bottom = -1;
    bool titleInk = false;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const uint32_t pixel = shown.pixel(x, y) | 0xFF000000u;
            if (!Near(pixel, SlotColor(theme_slot::kWindowBackground), 40)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
            // One pixel near the title colour is enough: smoothed letter edges blend into the
            // plate, so many inked pixels have neither colour.
            titleInk |= Near(pixel, SlotColor(kTitleText), 24);
        }
    EXPECT_TRUE(titleInk);
    // The middle of the 60 high tile is 30. The slack of 4 is for letters that do not fill their
    // line evenly, such as the hanging g.
    EXPECT_NEAR((top + bottom) / 2.0, 30.0, 4.0);
    // Guards against both lines being drawn on the same spot.
    EXPECT_GT(bottom - top, 16);
}

INSTANTIATE_TEST_SUITE_P(LightAndDark, IconLabelTest, testing::Bool());

class CircleProgressTest : public KitTest {};

TEST_P(CircleProgressTest, ArcRunsClockwiseFromTheTopOverTheTrack) {
    CircleProgress circle;
    circle.resize(100, 100);
    const int ring = circle.RingWidth();
    // The middle line of the ring lies half its width inside the outer edge of a ring inset by the
    // other half: a ring of 6 gives radius 44 and puts the right point at x = 94.
    const double radius = (100 - 2 * ring) / 2.0;
    // Points on the ring at twelve, three, six and nine o'clock.
    const QPointF top(50, 50 - radius), right(50 + radius, 50), bottom(50, 50 + radius), left(50 - radius, 50);
    const uint32_t track = SlotColor(kLine);
    const uint32_t arc = SlotColor(theme_slot::kAccent);
    // Values outside 0 to 100 are clamped: -5 shows 0 and 250 shows 100. Three, six and nine
    // o'clock stand for 25, 50 and 75 percent, so 30 colours only the right point and 60 the right
    // and the bottom.
    struct Case {
        int asked, shown;
        uint32_t atRight, atBottom, atLeft;
    };
    for (const Case c : {Case{-5, 0, track, track, track}, Case{30, 30, arc, track, track},
                         Case{60, 60, arc, arc, track}, Case{250, 100, arc, arc, arc}}) {
        SCOPED_TRACE(c.asked);
        circle.SetPercent(c.asked);
        EXPECT_EQ(circle.Percent(), c.shown);
        for (double ratio : {1.0, 1.5}) {
            const QImage shown = Render(circle, ratio);
            EXPECT_COLOR(PixelAt(shown, right, ratio), c.atRight);
            EXPECT_COLOR(PixelAt(shown, bottom, ratio), c.atBottom);
            EXPECT_COLOR(PixelAt(shown, left, ratio), c.atLeft);
            EXPECT_COLOR(PixelAt(shown, {2, 2}, ratio), SlotColor(theme_slot::kWindowBackground));
        }
        // The arc starts at the top, so this point changes colour as soon as the percentage is
        // above 0.
        EXPECT_COLOR(PixelAt(Render(circle), top), c.shown > 0 ? arc : track);
    }
}

TEST_P(CircleProgressTest, NumberSitsInTheCentreInTheTextColour) {
    CircleProgress circle;
    circle.resize(100, 100);
    circle.SetPercent(88);
    const QImage shown = Render(circle);
    // If the scan of the middle box finds no text pixel, first stays at 100 and last at -1, and
    // the ASSERT_LE below stops the test before it averages them.
    int first = 100, last = -1;
    for (int x = 20; x < 80; ++x)
        for (int y = 35; y < 65; ++y)
            if (Near(shown.pixel(x, y) | 0xFF000000u, SlotColor(theme_slot::kText), 30)) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    ASSERT_LE(first, last);
    // Digits do not fill their advance evenly, so the ink may lie up to 3 pixels off the centre.
    EXPECT_NEAR((first + last) / 2.0, 50.0, 3.0);
}

INSTANTIATE_TEST_SUITE_P(LightAndDark, CircleProgressTest, testing::Bool());

}  // namespace
