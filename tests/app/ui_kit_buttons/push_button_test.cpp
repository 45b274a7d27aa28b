/*
 * Checks what a PushButton paints and reports: plate colours by look and state, custom colours
 * through a theme change, the places of icon and busy arc, and clicks. The plate tests send
 * pointer events straight to a sized button and compare a sample from a fresh grab with a theme
 * slot. Slots 51 to 53 are the primary fill at rest, hovered and disabled, and 54 to 56 the same
 * for the secondary look. The fixture applies its mode before each test, so a theme change made in
 * one does not reach the next.
 */
#include <QSignalSpy>
#include <QTest>

#include "kit_test.h"
#include "ui/DrawingPrimitives.h"
#include "ui/icons/IconResources.h"
#include "ui/kit/PushButton.h"

namespace {

using PushButtonTest = KitModeTest;
KIT_INSTANTIATE_MODES(PushButtonTest);

// A point on the plate clear of the text and of the rounded corners.
const QPoint kPlatePoint(6, 16);

TEST_P(PushButtonTest, PlateTakesTheDialogButtonColoursOfItsLookAndState) {
    // The third row both hovers and disables a primary button and expects 53, the disabled fill:
    // disabled wins over hover.
    struct Case {
        PushButton::Look look;
        bool hover;
        bool enabled;
        int fillSlot;
    };
    const Case cases[] = {
        {PushButton::Look::kPrimary, false, true, 51},  {PushButton::Look::kPrimary, true, true, 52},
        {PushButton::Look::kPrimary, true, false, 53},  {PushButton::Look::kSecondary, false, true, 54},
        {PushButton::Look::kSecondary, true, true, 55}, {PushButton::Look::kSecondary, false, false, 56},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fillSlot);
        PushButton button("OK");
        button.resize(100, 32);
        button.SetLook(c.look);
        button.setEnabled(c.enabled);
        if (c.hover)
            SendEnter(button);
        // Disabled fills are translucent over the window background.
        EXPECT_TRUE(SameColor(Sample(button, kPlatePoint),
                              Over(ThemeColor(c.fillSlot), ThemeColor(theme_slot::kWindowBackground))));
    }
}

TEST_P(PushButtonTest, HoverFollowsTheMouseButNeverShowsWhileDisabled) {
    PushButton button("Apply");
    button.resize(100, 32);
    SendEnter(button);
    EXPECT_TRUE(button.IsHovered());
    EXPECT_TRUE(SameColor(Sample(button, kPlatePoint), ThemeColor(55)));
    SendLeave(button);
    EXPECT_FALSE(button.IsHovered());
    EXPECT_TRUE(SameColor(Sample(button, kPlatePoint), ThemeColor(54)));

    button.setEnabled(false);
    // The pointer enters a button that is already disabled, and the plate must still take slot 56
    // and not the hover fill 55. Only the painting is checked here, not IsHovered.
    SendEnter(button);
    EXPECT_TRUE(
        SameColor(Sample(button, kPlatePoint), Over(ThemeColor(56), ThemeColor(theme_slot::kWindowBackground))));
}

TEST_P(PushButtonTest, AButtonNobodyColouredIsReadable) {
    PushButton button("Cancel");
    const PushButton::Colors colors = button.CurrentColors();
    // The alpha is masked out, since a text that differs from its fill in alpha alone would be as
    // good as invisible.
    EXPECT_NE(colors.fill[0] & 0xFFFFFF, colors.text[0] & 0xFFFFFF);
    // Neither SetLook nor SetColors was called, so the defaults themselves must give the secondary
    // fill and a text colour that goes with it.
    EXPECT_EQ(colors.fill[0], ThemeColor(54));
    EXPECT_EQ(colors.text[0], ThemeColor(62));
}

TEST_P(PushButtonTest, ThemedButtonFollowsAModeChangeWhileCustomColoursStay) {
    PushButton themed("OK");
    PushButton custom("OK");
    PushButton::Colors fixed;
    fixed.background = 0xFF102030;
    fixed.fill[0] = fixed.border[0] = 0xFF405060;
    custom.SetColors(fixed);
    for (QWidget* w : {static_cast<QWidget*>(&themed), static_cast<QWidget*>(&custom)})
        w->resize(100, 32);
    // ThemeColor(54) is read after this call, so a themed button that kept its earlier colour
    // fails wherever the two differ, while the custom one must keep 0xFF405060.
    ThemeManager::GetInstance()->ApplyTheme(0, Dark() ? 0 : 1, false, false);
    EXPECT_TRUE(SameColor(Sample(themed, kPlatePoint), ThemeColor(54)));
    EXPECT_TRUE(SameColor(Sample(custom, kPlatePoint), 0xFF405060));
    EXPECT_EQ(custom.GetLook(), PushButton::Look::kCustom);
}

TEST_P(PushButtonTest, IconSitsLeftOfTheCentredText) {
    PushButton button;
    button.resize(120, 40);
    button.SetIcon(icon_resource::kViewTools, 0);
    // An empty caption puts the icon box at W / 2 - 26.
    EXPECT_EQ(button.IconRect(0), QRect(60 - 26, 8, 24, 24));
    // A caption 30 wide starts at 60 - 15 = 45, which puts the icon box at x = 19. The 24 high box
    // in a 40 high button stands at y = (40 - 24) / 2 = 8. The busy box lies 6 further left, at x
    // = 13.
    EXPECT_EQ(button.IconRect(30), QRect(45 - 26, 8, 24, 24));
    EXPECT_EQ(button.BusyRect(30), QRect(45 - 32, 8, 24, 24));
    // The icon is painted there: the box differs from a button without it.
    PushButton plain;
    // The same size and no caption on either button, so that only the icon can make the two
    // regions differ.
    plain.resize(120, 40);
    EXPECT_NE(Region(Paint(button), button.IconRect(0)), Region(Paint(plain), button.IconRect(0)));
}

TEST_P(PushButtonTest, BusyArcTurnsInFortyDegreeStepsUntilStopped) {
    PushButton button("Saving");
    button.SetBusyArc(icon_resource::kViewTools);
    EXPECT_FALSE(button.IsBusy());
    button.StartBusy(1);
    EXPECT_TRUE(button.IsBusy());
    // Events run during the wait, so the arc can turn. More than one step may have passed when it
    // ends, hence the check for a multiple of 40, such as 80, and not for 40 itself.
    ASSERT_TRUE(QTest::qWaitFor([&] { return button.BusyAngle() != 0; }));
    EXPECT_EQ(button.BusyAngle() % 40, 0);
    button.StopBusy();
    EXPECT_FALSE(button.IsBusy());
}

TEST_P(PushButtonTest, ClickReportsOnceAndSizeHintHoldsTheText) {
    PushButton button("Restart Now");
    QSignalSpy clicked(&button, &QAbstractButton::clicked);
    // The button takes its own hint as its size, so the click at (10, 10) also needs that hint to
    // be large enough to contain the point.
    button.resize(button.sizeHint());
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicked.count(), 1);
    const ThemeManager* theme = ThemeManager::GetInstance();
    // Strictly wider than the bare text, so the hint must leave some room beside it.
    EXPECT_GT(button.sizeHint().width(),
              MeasureText("Restart Now", theme->FaceName(), theme->FontSize(170), 0).width());
}

}  // namespace
