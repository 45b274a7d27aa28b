/*
 * Checks the appearance popup and its hue picker, from pure arithmetic up to simulated input. The
 * plain tests call static conversion and placement functions and need no widget. The parameterised
 * ones open a popup per test, send it mouse and key events, and read the outcome back from the
 * ThemeManager singleton, which popup and picker both change. That singleton is shared state, so
 * the fixture sets the theme before a popup exists and destroys it after the popup has gone.
 */
#include <QSignalSpy>
#include <QTest>

#include "dialog_fixture.h"
#include "dialogs/AppearancePopup.h"
#include "dialogs/ColorPickerPopup.h"
#include "dialogs/HueColor.h"
#include "ui/AppearanceSettings.h"

namespace {

ThemeManager* Theme() { return ThemeManager::GetInstance(); }
int Mode() { return static_cast<int>(Theme()->Slot(theme_slot::kMode)); }
int Preset() { return static_cast<int>(Theme()->Slot(theme_slot::kPreset)); }
bool CustomOn() { return Theme()->Slot(theme_slot::kCustomOn) != 0; }

TEST(HueColorTest, HuesMapToFullColours) {
    // Between the primaries one channel ramps by 255/60 per degree and is cut to a whole number:
    // hue 30 gives 127 (0x7F), and 359 is one degree short of red, so blue is 4. Hues outside 0 to
    // 359 wrap, so 360 is 0 and -1 is 359.
    const struct {
        int hue;
        uint32_t color;
    } cases[] = {
        {0, 0xFFFF0000},   {30, 0xFFFF7F00},  {60, 0xFFFFFF00},  {120, 0xFF00FF00}, {180, 0xFF00FFFF},
        {240, 0xFF0000FF}, {300, 0xFFFF00FF}, {359, 0xFFFF0004}, {360, 0xFFFF0000}, {-1, 0xFFFF0004},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HueToColor(c.hue), c.color) << c.hue;
    // The way back has to round: hue 45 gives green 191, which works out as 44.9 degrees.
    for (const int hue : {0, 45, 120, 200, 300, 359})
        EXPECT_EQ(HueOfColor(HueToColor(hue)), hue) << "round trip " << hue;
    EXPECT_EQ(HueOfColor(0xFF808080), 0) << "grey";
}

TEST(HueColorTest, TheBarGivesHuesFromZeroTo359) {
    // The bar starts at x = 20, so 94 is 74 pixels along and gives 90, and 168 is 148 along and
    // gives 180. Positions beyond either end clamp. The right end stops at 359 because 360 would
    // be red again.
    const struct {
        int x, hue;
    } cases[] = {{-50, 0}, {19, 0}, {20, 0}, {94, 90}, {168, 180}, {316, 359}, {317, 359}, {400, 359}};
    for (const auto& c : cases)
        EXPECT_EQ(HueFromBarX(c.x), c.hue) << c.x;
}

TEST(AppearancePlaceTest, PopupsStayInsideTheWorkArea) {
    const QRect area(0, 0, 1920, 1080);
    EXPECT_EQ(AppearancePopup::Place(QPoint(100, 100), area), QPoint(108, 108));
    // The popup normally opens 8 pixels right of and below the point. Near the far corner it is
    // pushed back to (1512, 432), which still leaves a margin of 8 to the edges.
    EXPECT_EQ(AppearancePopup::Place(QPoint(1900, 1000), area), QPoint(1920 - 408, 1080 - 648));
    EXPECT_EQ(AppearancePopup::Place(QPoint(-100, -100), area), QPoint(8, 8));
    EXPECT_EQ(ColorPickerPopup::Place(QPoint(100, 100), area), QPoint(100, 100));
    // The picker flips horizontally but slides vertically: x is 353 left of the point (1447),
    // while y is measured from the bottom of the area (914).
    EXPECT_EQ(ColorPickerPopup::Place(QPoint(1800, 1000), area), QPoint(1800 - 353, 1080 - 166));
}

// The popup stays inside the window it was opened from where it fits there; a window too small
// for it (or off the screen) leaves it the work area.
TEST(AppearancePlaceTest, PopupsStayInsideTheirWindowWhereTheyFit) {
    const QRect area(0, 0, 1600, 1000);
    // The kept area is the visible part of the window: the second one starts at -200, so 800 of
    // its 1000 pixels remain. The next two are too narrow and too low for the popup with its
    // margins, and the last does not touch the work area.
    const struct {
        QRect window, kept;
    } cases[] = {
        {QRect(0, 0, 1110, 745), QRect(0, 0, 1110, 745)},
        {QRect(-200, 100, 1000, 800), QRect(0, 100, 800, 800)},
        {QRect(100, 100, 415, 700), area},
        {QRect(100, 100, 900, 650), area},
        {QRect(2000, 0, 900, 900), area},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AppearancePopup::PlacementArea(area, c.window), c.kept) << c.window.x() << "," << c.window.y();
    const QRect window(0, 0, 1110, 745);
    const QPoint placed = AppearancePopup::Place(QPoint(1050, 90), AppearancePopup::PlacementArea(area, window));
    // QRect::bottom() is top + height - 1, hence the + 1. The limit here is 744 + 1 - 8 = 737.
    EXPECT_LE(placed.y() + AppearancePopup::kHeight, window.bottom() + 1 - 8) << "the bottom edge stays in the window";
}

class AppearanceTest : public ThemedDialogTest {
protected:
    void SetUp() override {
        ThemedDialogTest::SetUp();
        popup = new AppearancePopup(nullptr);
        popup->OpenAt(QPoint(50, 50));
    }
    void TearDown() override {
        // The popup goes before the base class destroys the theme. If it has already deleted
        // itself, the QPointer is null and the delete does nothing.
        delete popup.data();
        ThemedDialogTest::TearDown();
    }
    void Click(QPoint at) { QTest::mouseClick(popup, Qt::LeftButton, {}, at); }

    QPointer<AppearancePopup> popup;
};

TEST_P(AppearanceTest, ModesFollowTheControlEvenOnItsGaps) {
    // Neighbouring x values on both sides of a gap show where the choice changes: 140 still gives
    // mode 0 and 143 already gives 1.
    const struct {
        int x;
        int mode;
    } cases[] = {{26, 0}, {140, 0}, {143, 1}, {257, 1}, {259, 2}, {374, 2}};
    for (const auto& c : cases) {
        Click(QPoint(c.x, 86));
        EXPECT_EQ(Mode(), c.mode) << c.x;
    }
    EXPECT_EQ(ReadAppearanceSettings().mode, 2) << "each choice is saved";
}

TEST_P(AppearanceTest, SwitchingFollowOffAlwaysLandsInLight) {
    // Starting from mode 1 shows that switching follow off does not bring back the mode chosen
    // before it.
    Click(AppearancePopup::ModeSegment(1).center());
    EXPECT_EQ(Mode(), 1);
    Click(AppearancePopup::FollowSwitch().center());
    EXPECT_EQ(Mode(), 2);
    Click(AppearancePopup::FollowSwitch().center());
    EXPECT_EQ(Mode(), 0);
}

TEST_P(AppearanceTest, PresetsAndTheCustomColourMoveTheMarker) {
    Click(AppearancePopup::SwatchRect(3).center());
    EXPECT_EQ(Preset(), AppearancePopup::kSwatchPresets[3]);
    // SelectedSwatch() is static, so the marker cannot depend on this popup object.
    EXPECT_EQ(AppearancePopup::SelectedSwatch(), 3);
    EXPECT_FALSE(CustomOn());

    Click(AppearancePopup::SwatchRect(AppearancePopup::kCustomSwatch).center());
    ColorPickerPopup* picker = popup->Picker();
    // An assertion that ends the test, because the lines below dereference the picker.
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->isVisible());
    EXPECT_TRUE(popup->isVisible()) << "the picker does not dismiss the popup";
    EXPECT_EQ(picker->Hue(), ColorPickerPopup::kDefaultHue);

    QTest::mousePress(picker, Qt::LeftButton, {}, QPoint(10, 93));
    EXPECT_EQ(picker->Hue(), 0) << "left of the bar";
    // A move event names no changed button but lists the left one as held, which makes it a drag.
    // It ends 148 pixels into the bar, so the hue is 180.
    QMouseEvent drag(QEvent::MouseMove, QPointF(168, 93), picker->mapToGlobal(QPointF(168, 93)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(picker, &drag);
    QTest::mouseRelease(picker, Qt::LeftButton, {}, QPoint(168, 93));
    EXPECT_EQ(picker->Hue(), 180);
    EXPECT_TRUE(CustomOn());
    // The top byte is masked off, so the test does not fix the alpha stored in the slot.
    EXPECT_EQ(Theme()->Slot(theme_slot::kCustomColor) & 0xFFFFFF, HueToColor(180) & 0xFFFFFF);
    EXPECT_EQ(AppearancePopup::SelectedSwatch(), AppearancePopup::kCustomSwatch);
    QTest::keyClick(picker, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(picker->Hue(), 190);

    Click(AppearancePopup::SwatchRect(0).center());
    EXPECT_TRUE(popup->Picker() == nullptr || !popup->Picker()->isVisible()) << "a preset closes the picker";
    EXPECT_FALSE(CustomOn()) << "and turns the custom colour off";
    EXPECT_EQ(AppearancePopup::SelectedSwatch(), 0);
}

TEST_P(AppearanceTest, RestoreDefaultsAndClose) {
    Click(AppearancePopup::SwatchRect(5).center());
    Click(AppearancePopup::ModeSegment(1).center());
    Click(AppearancePopup::RestoreButton().center());
    EXPECT_EQ(Preset(), 0);
    EXPECT_EQ(Mode(), 0);
    EXPECT_FALSE(CustomOn());
    Click(AppearancePopup::CloseButton().center());
    // No event loop runs here, so a pending deleteLater() has to be delivered by hand before the
    // pointer can be checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(popup.isNull()) << "the popup deletes itself when closed";
}

TEST_P(AppearanceTest, KeysReachEveryChoice) {
    QTest::keyClick(popup, Qt::Key_Right);
    EXPECT_EQ(popup->FocusTarget(), AppearancePopup::kLightMode);
    QTest::keyClick(popup, Qt::Key_Tab);
    QTest::keyClick(popup, Qt::Key_Space);
    EXPECT_EQ(Mode(), 1);
    QTest::keyClick(popup, Qt::Key_Right);
    QTest::keyClick(popup, Qt::Key_Right);
    EXPECT_EQ(popup->FocusTarget(), AppearancePopup::kFirstSwatchTarget);
    // Swatches are laid out four to a row, so Down adds 4. Left from swatch 4, the first of the
    // second row, then goes back to swatch 3 at the end of the first.
    QTest::keyClick(popup, Qt::Key_Down);
    EXPECT_EQ(popup->FocusTarget(), AppearancePopup::kFirstSwatchTarget + 4);
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_EQ(Preset(), AppearancePopup::kSwatchPresets[4]);
    QTest::keyClick(popup, Qt::Key_Left);
    EXPECT_EQ(popup->FocusTarget(), AppearancePopup::kFirstSwatchTarget + 3);
    QTest::keyClick(popup, Qt::Key_Escape);
    EXPECT_FALSE(popup->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Modes, AppearanceTest, testing::Bool(), ModeName);

}  // namespace
