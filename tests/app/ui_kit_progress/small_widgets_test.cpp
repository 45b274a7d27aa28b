/*
 * Checks three small controls: a loading spinner, a colour swatch button and a text link button.
 * The spinner is stepped by hand instead of by a timer, so each picture belongs to a known angle.
 * The buttons are driven with simulated pointer, focus and key input, and the outcome is read from
 * rendered pixels, click signals and their own state.
 */
#include <QSignalSpy>
#include <QTest>

#include <cmath>

#include "kit_fixture.h"
#include "ui/ThemeColor.h"
#include "ui/kit/ColorSwatchButton.h"
#include "ui/kit/LinkButton.h"
#include "ui/kit/LoadingSpinner.h"

namespace {

class SmallWidgetsTest : public KitTest {};

// 35 ticks of 10 degrees make 350, and the 36th reaches 360, which is stored as 0.
TEST_P(SmallWidgetsTest, SpinnerTurnsTenDegreesATickAndWraps) {
    LoadingSpinner spinner;
    for (int tick = 0; tick < 35; ++tick)
        spinner.Advance();
    EXPECT_EQ(spinner.StartAngle(), 350);
    spinner.Advance();
    EXPECT_EQ(spinner.StartAngle(), 0);
}

TEST_P(SmallWidgetsTest, SpinnerLeavesAQuarterOfItsRingFaint) {
    LoadingSpinner spinner;
    spinner.resize(80, 80);
    const uint32_t accent = SlotColor(theme_slot::kAccent);
    // The faint part is the accent laid over the window background at 40 / 255, about 16 %.
    const uint32_t faint = theme_color::Blend(SlotColor(theme_slot::kWindowBackground), accent, 0x28 / 255.0f);
    // Points on the ring, clockwise from three o'clock, halfway into each quarter.
    const double radius = LoadingSpinner::kDiameter / 2.0;
    // The centre of the 80 by 80 widget is (40, 40). Because y grows downwards, rising angles run
    // clockwise on screen.
    const auto onRing = [&](double degrees) {
        const double radians = degrees * M_PI / 180.0;
        return QPointF(40 + radius * std::cos(radians), 40 + radius * std::sin(radians));
    };
    struct Case {
        int ticks;
        double gap;  // the quarter the arc leaves out
    };
    // The gap turns with the arc: 9 ticks are 90 degrees and move it from 315 to 405, which is 45,
    // and 18 ticks move it to 135.
    for (const Case c : {Case{0, 315}, Case{9, 45}, Case{18, 135}}) {
        SCOPED_TRACE(c.ticks);
        for (int tick = 0; tick < c.ticks; ++tick)
            spinner.Advance();
        for (double ratio : {1.0, 1.5}) {
            const QImage shown = Render(spinner, ratio);
            EXPECT_TRUE(Near(PixelAt(shown, onRing(c.gap), ratio), faint, 12))
                << Hex(PixelAt(shown, onRing(c.gap), ratio));
            // The middles of the three other quarters must show the full accent. Angles past 360
            // are harmless here, as sine and cosine repeat.
            for (double other : {c.gap + 90, c.gap + 180, c.gap + 270})
                EXPECT_TRUE(Near(PixelAt(shown, onRing(other), ratio), accent, 12)) << other;
            EXPECT_COLOR(PixelAt(shown, {2, 2}, ratio), SlotColor(theme_slot::kWindowBackground));
        }
        // Turns on to angle 0, because each case counts its ticks from there. After 9 ticks that
        // takes another 27.
        while (spinner.StartAngle() != 0)
            spinner.Advance();
    }
}

TEST_P(SmallWidgetsTest, ColourSwatchShowsItsColourAndFramesHoverOverFocus) {
    ColorSwatchButton swatch;
    swatch.resize(40, 24);
    swatch.SetColor(0xFF2080C0);
    EXPECT_EQ(swatch.GetColor(), 0xFF2080C0u);
    swatch.show();
    const QRect inner = swatch.SwatchRect();
    // Half a pixel inside the swatch's left and top edges, so the samples hit the first column and
    // row, where a frame is drawn if there is one.
    const QPointF left(inner.left() + 0.5, inner.center().y()), top(inner.center().x(), inner.top() + 0.5);
    struct Case {
        bool hot, focus;
        uint32_t left, top;
    };
    // With neither state the swatch's own colour runs to the edge. Hover gives the same result
    // with and without focus, so it wins. Its frame is not one flat colour, which is why left and
    // top are expected separately.
    for (const Case c : {Case{false, false, 0xFF2080C0, 0xFF2080C0}, Case{false, true, 0xFF00A6FF, 0xFF00A6FF},
                         Case{true, false, 0xFFFAC458, 0xFFFCD279}, Case{true, true, 0xFFFAC458, 0xFFFCD279}}) {
        SCOPED_TRACE(testing::Message() << "hot " << c.hot << " focus " << c.focus);
        if (c.focus) {
            swatch.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&swatch));
            swatch.setFocus();
        } else {
            // The same swatch serves all cases, so focus left over from the case before has to be
            // taken away.
            swatch.clearFocus();
        }
        ASSERT_EQ(swatch.hasFocus(), c.focus);
        // After the focus: activating the window may move the pointer in.
        if (c.hot)
            EnterWidget(swatch, inner.center());
        else
            LeaveWidget(swatch);

        for (double ratio : {1.0, 1.5}) {
            const QImage shown = Render(swatch, ratio);
            EXPECT_COLOR(PixelAt(shown, left, ratio), c.left);
            EXPECT_COLOR(PixelAt(shown, top, ratio), c.top);
            // Whatever the frame shows, the middle keeps the chosen colour.
            EXPECT_COLOR(PixelAt(shown, QPointF(inner.center()) + QPointF(0.5, 0.5), ratio), 0xFF2080C0u);
        }
    }
}

TEST_P(SmallWidgetsTest, ButtonsClickFromTheKeyboard) {
    ColorSwatchButton swatch;
    LinkButton link;
    link.setText("Learn more");
    struct Case {
        QAbstractButton* button;
        Qt::Key key;
        int clicks;
    };
    for (const Case c :
         {Case{&swatch, Qt::Key_Return, 1}, Case{&swatch, Qt::Key_Enter, 1}, Case{&swatch, Qt::Key_Space, 1},
          Case{&swatch, Qt::Key_A, 0}, Case{&link, Qt::Key_Space, 1}, Case{&link, Qt::Key_A, 0}}) {
        SCOPED_TRACE(testing::Message() << c.key);
        EXPECT_EQ(c.button->focusPolicy(), Qt::StrongFocus);
        QSignalSpy clicked(c.button, &QAbstractButton::clicked);
        // The key goes straight to the button, which has not been shown. Each case has its own
        // spy, so clicks from earlier cases do not count.
        QTest::keyClick(c.button, c.key);
        EXPECT_EQ(clicked.count(), c.clicks);
    }
}

TEST_P(SmallWidgetsTest, LinkDrawsItsTextInTheAccentUnlessTold) {
    LinkButton link;
    link.resize(120, 24);
    // Counts the pixels of a colour in the rendered link. Requiring an alpha above 200 leaves out
    // the soft edges of the letters, and forcing the alpha to full makes the comparison one of
    // colour alone.
    const auto inkOf = [&](uint32_t color) {
        const QImage shown = Render(link, 1.5);
        int count = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                count += qAlpha(shown.pixel(x, y)) > 200 && Near(shown.pixel(x, y) | 0xFF000000u, color, 8);
        return count;
    };
    EXPECT_EQ(Render(link).pixel(60, 12), 0u);  // nothing without text, not even a background
    link.setText("Learn more");
    EXPECT_GT(inkOf(SlotColor(theme_slot::kAccent)), 20);
    link.SetTextColor(0xFFC02020);
    EXPECT_GT(inkOf(0xFFC02020), 20);
    // The colour that was set replaces the accent completely; no part of the text may keep it.
    EXPECT_EQ(inkOf(SlotColor(theme_slot::kAccent)), 0);

    EXPECT_FALSE(link.WasPressed());
    QTest::mouseClick(&link, Qt::LeftButton);
    EXPECT_TRUE(link.WasPressed());
}

INSTANTIATE_TEST_SUITE_P(LightAndDark, SmallWidgetsTest, testing::Bool());

}  // namespace
