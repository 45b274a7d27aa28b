/*
 * Checks a horizontal slider's painting, hover state and keys on one 200 by 32 widget with a range
 * of 0 to 100. Sample points are worked out from the thumb and channel rectangles the slider
 * reports, so they follow the value. Colours are compared with the theme active at that moment,
 * including after a theme change under a live slider.
 */
#include <QSignalSpy>
#include <QTest>

#include "kit_fixture.h"
#include "ui/kit/Slider.h"

namespace {

constexpr int kThumbRing = 33;

class SliderTest : public KitThemeTest {
protected:
    void SetUp() override {
        KitThemeTest::SetUp();
        slider = std::make_unique<Slider>();
        slider->setRange(0, 100);
        slider->resize(200, 32);
        slider->show();
    }
    // The slider goes first, while the theme manager it paints from still exists.
    void TearDown() override {
        slider.reset();
        KitThemeTest::TearDown();
    }

    QPoint ThumbCentre() const {
        // Not QRect::center(), which rounds towards the left for even sizes: a thumb 16 wide
        // starting at 10 gives 18 here but 17 there.
        const QRect thumb = slider->ThumbRect();
        return {thumb.left() + thumb.width() / 2, thumb.top() + thumb.height() / 2};
    }
    // A point on the ring, which lies from 4 to 3 pixels outside the thumb.
    QPointF RingPoint() const { return {slider->ThumbRect().left() - 3.75, static_cast<double>(ThumbCentre().y())}; }

    std::unique_ptr<Slider> slider;
};

TEST_P(SliderTest, ChannelIsDarkUpToTheThumbOnly) {
    const QRect channel = slider->ChannelRect();
    const int y = channel.center().y();
    for (int value : {0, 50, 100}) {
        slider->setValue(value);
        const QImage image = Render(*slider, 1.5);
        const int centre = ThumbCentre().x();
        SCOPED_TRACE(value);
        EXPECT_COLOR_NEAR(Pixel(image, centre, ThumbCentre().y()), Slot(theme_slot::kText));
        EXPECT_COLOR_NEAR(Pixel(image, 2, 2), Slot(theme_slot::kWindowBackground));
        // With the thumb at the left end, the middle of the channel lies after it and shows the
        // lighter part's slot.
        if (value == 0) {
            EXPECT_COLOR_NEAR(Pixel(image, channel.center().x(), y), Slot(kThumbRing));
        }
        // The thumb is in the middle now, so the samples sit 20 pixels in from either end, one on
        // each side of it.
        if (value == 50) {
            EXPECT_COLOR_NEAR(Pixel(image, channel.left() + 20, y), Slot(theme_slot::kText));
            EXPECT_COLOR_NEAR(Pixel(image, channel.right() - 20, y), Slot(kThumbRing));
        }
        if (value == 100) {
            EXPECT_COLOR_NEAR(Pixel(image, channel.center().x(), y), Slot(theme_slot::kText));
        }
    }
}

TEST_P(SliderTest, RingFollowsTheThemeUnlessItWasSet) {
    EXPECT_COLOR_NEAR(Pixel(Render(*slider, 2.0), RingPoint().x(), RingPoint().y()), Slot(kThumbRing));
    // Switches to the opposite mode without rebuilding the slider; Slot() is evaluated afterwards
    // and so expects the new colour.
    theme->ApplyTheme(5, GetParam() ? ThemeManager::kLightMode : ThemeManager::kDarkMode, false, false);
    EXPECT_COLOR_NEAR(Pixel(Render(*slider, 2.0), RingPoint().x(), RingPoint().y()), Slot(kThumbRing));
    // Given as ARGB: opaque, with red 0x20, green 0xC0 and blue 0x40. The theme change that
    // follows must leave it alone.
    slider->SetThumbRingColor(0xFF20C040);
    theme->ApplyTheme(2, ThemeManager::kLightMode, false, false);
    EXPECT_COLOR_NEAR(Pixel(Render(*slider, 2.0), RingPoint().x(), RingPoint().y()), QColor(0x20, 0xC0, 0x40));
}

TEST_P(SliderTest, HoverTracksTheThumb) {
    MoveMouse(slider.get(), ThumbCentre());
    EXPECT_TRUE(slider->IsThumbHovered());
    MoveMouse(slider.get(), QPoint(slider->width() - 3, 3));
    EXPECT_FALSE(slider->IsThumbHovered());
}

TEST_P(SliderTest, KeyCases) {
    struct Case {
        const char* what;
        int start;
        Qt::Key key;
        int expected;
    };
    slider->setPageStep(10);
    for (const Case& c :
         {Case{"Right steps up", 50, Qt::Key_Right, 51}, Case{"Left steps down", 50, Qt::Key_Left, 49},
          Case{"Up steps up", 50, Qt::Key_Up, 51}, Case{"Page Up pages", 50, Qt::Key_PageUp, 60},
          Case{"Page Down pages", 50, Qt::Key_PageDown, 40}, Case{"Home goes to the minimum", 50, Qt::Key_Home, 0},
          Case{"End goes to the maximum", 50, Qt::Key_End, 100},
          Case{"Right stops at the maximum", 100, Qt::Key_Right, 100}}) {
        SCOPED_TRACE(c.what);
        slider->setValue(c.start);
        // Created after setValue, so only the change made by the key is counted.
        QSignalSpy moved(slider.get(), &QSlider::valueChanged);
        QTest::keyClick(slider.get(), c.key);
        EXPECT_EQ(slider->value(), c.expected);
        // Right at 100 changes nothing and must send no signal.
        EXPECT_EQ(moved.count(), c.expected == c.start ? 0 : 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, SliderTest, testing::Bool(), ModeName);

}  // namespace
