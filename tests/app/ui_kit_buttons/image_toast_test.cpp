/*
 * Checks, by painted pixels and by state, how ImageButton picks its picture, plate and border, and
 * how ToastTip covers, hides and places itself. The tests run once per theme mode through
 * KitModeTest, whose SetUp applies the mode before the body builds a widget. Sample grabs the
 * widget anew on each call, so a check sees the state set just before it. Hover is sent as a
 * direct event, while clicks go through QTest.
 */
#include <QSignalSpy>
#include <QTest>

#include "kit_test.h"
#include "ui/kit/ButtonThemeSlots.h"
#include "ui/kit/ImageButton.h"
#include "ui/kit/ToastTip.h"

namespace {

using ImageButtonTest = KitModeTest;
KIT_INSTANTIATE_MODES(ImageButtonTest);

// A picture of one colour, so that a single sample at the button's centre tells which of the
// images was painted. The value is 0xAARRGGBB, and full alpha keeps what lies under the image out
// of the sample.
QImage Solid(uint32_t argb) {
    QImage image(10, 10, QImage::Format_ARGB32);
    image.fill(argb);
    return image;
}

TEST_P(ImageButtonTest, ImageFollowsHoverCheckAndDisabled) {
    ImageButton button;
    button.resize(40, 40);
    const QImage normal = Solid(0xFFFF0000), hover = Solid(0xFF00FF00), checked = Solid(0xFF0000FF),
                 disabled = Solid(0xFF808080);
    button.SetImages(normal, hover, checked, disabled);
    const QPoint centre(20, 20);
    EXPECT_TRUE(SameColor(Sample(button, centre), 0xFFFF0000));
    SendEnter(button);
    EXPECT_TRUE(SameColor(Sample(button, centre), 0xFF00FF00));
    button.SetImages(normal, QImage(), checked, disabled);  // no hover image: the normal one
    EXPECT_TRUE(SameColor(Sample(button, centre), 0xFFFF0000));
    // The pointer leaves first, so that the blue picture is due to the check alone.
    SendLeave(button);
    button.SetCheck(true);
    EXPECT_TRUE(SameColor(Sample(button, centre), 0xFF0000FF));
    button.SetCheck(false);
    button.setEnabled(false);
    EXPECT_TRUE(SameColor(Sample(button, centre), 0xFF808080));
}

TEST_P(ImageButtonTest, PlateShiftsWhilePressedAndVanishesWhenDisabled) {
    ImageButton button;
    button.resize(40, 40);
    SendEnter(button);
    const uint32_t plate = ThemeColor(button_slot::kImagePlateHover);
    const uint32_t background = ThemeColor(theme_slot::kWindowBackground);
    // One pixel below the top edge: the plate covers this row at rest and uncovers it once the
    // press moves it down.
    const QPoint nearTop(20, 1);
    EXPECT_TRUE(SameColor(Sample(button, nearTop), plate));
    button.setDown(true);
    EXPECT_TRUE(SameColor(Sample(button, nearTop), background));
    button.SetSticky(true);  // sticky buttons do not move
    EXPECT_TRUE(SameColor(Sample(button, nearTop), plate));
    button.setDown(false);
    // No leave event has been sent, so the plate goes because of the disabled state and not
    // because the hover ended.
    button.setEnabled(false);
    EXPECT_FALSE(button.PlateColor().has_value());
    EXPECT_TRUE(SameColor(Sample(button, {20, 20}), background));
}

TEST_P(ImageButtonTest, StickyButtonsStayCheckedAndClearTheirPeers) {
    QWidget parent;
    ImageButton a(&parent), b(&parent), plain(&parent);
    a.resize(30, 30);
    plain.resize(30, 30);
    a.SetSticky(true);
    a.AddToGroup(&b);
    std::vector<bool> seen;
    // The check is read inside the signal: {true, true} shows that it is already set when clicked
    // goes out, so a handler can rely on GetCheck.
    QObject::connect(&a, &QAbstractButton::clicked, [&] { seen.push_back(a.GetCheck()); });
    for (int click = 0; click < 2; ++click) {
        // The peer is checked anew in each round, so that both clicks have something to clear, and
        // both must leave a checked.
        b.SetCheck(true);
        QTest::mouseClick(&a, Qt::LeftButton, {}, QPoint(15, 15));
        EXPECT_TRUE(a.GetCheck());
        EXPECT_FALSE(b.GetCheck());
    }
    EXPECT_EQ(seen, (std::vector<bool>{true, true}));
    // The counterpart: without SetSticky a click leaves the button unchecked.
    QTest::mouseClick(&plain, Qt::LeftButton, {}, QPoint(15, 15));
    EXPECT_FALSE(plain.GetCheck());
}

TEST_P(ImageButtonTest, BorderTakesTheStateColour) {
    ImageButton button;
    button.resize(60, 30);
    ImageButton::Colors colors;
    // Background and fills share one white, so the sampled colours can come from the border alone.
    colors.background = colors.fill[0] = colors.fill[1] = colors.fill[2] = 0xFFFFFFFF;
    colors.border[0] = 0xFF112233;
    colors.border[1] = 0xFF445566;
    colors.border[2] = 0xFF778899;
    button.SetColors(colors);
    button.SetBorder(true, 2);
    const QPoint edge(30, 0);
    EXPECT_TRUE(SameColor(Sample(button, edge), 0xFF112233));
    button.SetCheck(true);
    EXPECT_TRUE(SameColor(Sample(button, edge), 0xFF778899));
    // The button is still checked here: the hover colour at index 1 wins over the checked colour
    // at index 2.
    SendEnter(button);
    EXPECT_TRUE(SameColor(Sample(button, edge), 0xFF445566));
}

using ToastTipTest = KitModeTest;
KIT_INSTANTIATE_MODES(ToastTipTest);

// Nothing of what lies beneath shows through the tip: over a page its words would mix with the page's.
TEST_P(ToastTipTest, HidesWhatLiesBeneathAndFollowsItsSize) {
    QWidget window;
    window.resize(400, 200);
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    // A fixed colour that is not taken from the theme marks what lies beneath the tip in both
    // modes.
    palette.setColor(QPalette::Window, QColor::fromRgba(0xFF204060));
    window.setPalette(palette);
    window.show();
    ToastTip tip("Copied", &window);
    tip.setGeometry(50, 50, 200, 40);
    // A minute outlasts the test, so the tip cannot hide between the samples.
    tip.ShowFor(60000);
    EXPECT_TRUE(tip.isVisible());
    // In window coordinates this is 4 right of the tip's left edge and halfway down its 40 rows,
    // clear of the rounded corners.
    EXPECT_TRUE(SameColor(Sample(window, {54, 70}), ThemeColor(button_slot::kToastBackground) | 0xFF000000, 1));
    // The rounded outline leaves the window showing at the corner.
    EXPECT_TRUE(SameColor(Sample(window, {50, 50}), 0xFF204060, 3));
    // The mask has to be rebuilt with the size: one left at 200 x 40 would cut off the rest of the
    // 300 x 60 tip.
    tip.resize(300, 60);
    EXPECT_EQ(tip.mask().boundingRect(), tip.rect());
}

TEST_P(ToastTipTest, HidesAfterItsDelayWhichANewShowRestarts) {
    QWidget window;
    window.resize(300, 100);
    window.show();
    ToastTip tip("Saved", &window);
    tip.setGeometry(10, 10, 120, 30);
    EXPECT_FALSE(tip.isVisible());
    tip.ShowFor(10000);
    tip.ShowFor(50000);
    // More than 10000 can remain only if the second call replaced the first delay.
    EXPECT_GT(tip.RemainingMs(), 10000);
    EXPECT_TRUE(tip.isVisible());
    // A shorter delay must replace the longer one too: qWaitFor gives up after five seconds by
    // default, long before 50000 ms are over.
    tip.ShowFor(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tip.isVisible(); }));
}

// A tip placed by itself holds its whole text, centred above its window's bottom edge, and a
// text too long for the window is held within it.
TEST_P(ToastTipTest, PlacedAtTheBottomItHoldsItsTextWithinItsWindow) {
    QWidget window;
    window.resize(600, 400);
    window.show();
    for (const QString& text : {QStringLiteral("Checking for updates\u2026"), QString(200, u'x')}) {
        SCOPED_TRACE(text.toStdString());
        ToastTip tip(text, &window);
        tip.ShowAtBottomFor(60000);
        QFont font = tip.font();
        font.setPointSizeF(ToastTip::kTextPoints);
        const QRect place = tip.geometry();
        EXPECT_TRUE(window.rect().contains(place));
        // The long text needs more than the window offers, so its lower bound is 600 - 40 = 560,
        // while the contains check caps it at 600. The short text must get at least its full
        // advance.
        EXPECT_GE(place.width(), std::min(QFontMetrics(font).horizontalAdvance(text), window.width() - 40));
        EXPECT_EQ(place.height(), ToastTip::kHeight);
        // QRect::center works in whole pixels, (0 + 599) / 2 = 299 for the window, so rounding may
        // put the two centres one apart.
        EXPECT_LE(std::abs(place.center().x() - window.rect().center().x()), 1);
        EXPECT_GT(place.top(), window.height() / 2);
    }
}

}  // namespace
