/*
 * Drives single toolbar buttons through sizing, mouse input, command updates and painting. Mouse
 * handlers are called directly with points in the owner's coordinates, and the commands they send
 * arrive in window.sent through the recording router. Update answers go the other way, from
 * window.answers into the item. Painting is checked by sampling pixels of an image that starts
 * transparent.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include <memory>
#include <vector>

#include "toolbar_fixture.h"
#include "toolbars/framework/ToolbarMenuButtonItem.h"
#include "toolbars/framework/ToolbarPaint.h"
#include "ui/ThemeManager.h"

namespace {

class ItemTest : public ToolbarTest {
protected:
    // The default rectangle covers x 10 to 49 and y 10 to 39, so the point (20, 20) used by the
    // tests lies inside it. The button starts with an image and no text; the template parameter
    // lets a test build a tab button the same way.
    template <class Item = ToolbarMenuButtonItem>
    std::unique_ptr<Item> MakeButton(int id, QRect rect = QRect(10, 10, 40, 30)) {
        auto item = std::make_unique<Item>();
        item->Init(QStringLiteral("Label"), QStringLiteral("Tip"), rect, window.owner, nullptr, id);
        item->SetImages(&image, nullptr, nullptr);
        item->SetShowText(false);
        return item;
    }

    RecordingWindow window;
    // Items get a pointer to this image, so it must outlive them. They are locals of the test
    // bodies and go first.
    QImage image = SolidImage(16, 0xFF224466);
};

TEST_P(ItemTest, SizeFollowsImageTextAndArrow) {
    auto textOnly = MakeButton(1);
    textOnly->SetImages(nullptr, nullptr, nullptr);
    textOnly->SetShowText(true);
    // The label is measured here instead of being written as a number, so the expected sizes hold
    // for whatever font the theme sets up.
    const QSize label = MeasureToolbarText(QStringLiteral("Label"), 0, 0);
    // No image: no gap between image and text.
    EXPECT_EQ(textOnly->CalcSize(true), QSize(label.width() + 2 * 4, label.height() + 2 * 4));
    // The caller's flag turns the text off too.
    EXPECT_EQ(textOnly->CalcSize(false), QSize(2, 2));

    auto imageArrow = MakeButton(2);
    imageArrow->SetDropDown(true);
    // 16 for the image, 2 around it and 20 for the arrow make 38.
    EXPECT_EQ(imageArrow->CalcSize(true).width(), 16 + 2 + ToolbarButtonItem::ArrowWidth());
    EXPECT_EQ(ToolbarButtonItem::ArrowWidth(), 20);

    auto both = MakeButton(3);
    both->SetShowText(true);
    // With both parts shown, the width is the image, the label, 4 pixels of padding on each side
    // and a gap of 2 between them.
    EXPECT_EQ(both->CalcSize(true).width(), 16 + label.width() + 2 * 4 + 2);
}

TEST_P(ItemTest, PressAndReleaseSendTheCommandOnce) {
    auto item = MakeButton(34723);
    item->OnLButtonDown({20, 20});
    EXPECT_TRUE(item->IsPressed());
    // The command goes out on release, so nothing may have been sent after the press.
    EXPECT_TRUE(window.sent.empty());
    item->OnLButtonUp({20, 20});
    EXPECT_FALSE(item->IsPressed());
    EXPECT_EQ(window.sent, std::vector<int>({34723}));
    // A release without a press sends nothing.
    item->OnLButtonUp({20, 20});
    EXPECT_EQ(window.sent.size(), 1u);
}

TEST_P(ItemTest, ADisabledButtonIgnoresPressReleaseAndHover) {
    auto item = MakeButton(5);
    item->SetEnabled(false);
    item->OnMouseEnter();
    item->OnLButtonDown({20, 20});
    item->OnLButtonUp({20, 20});
    EXPECT_FALSE(item->IsHot());
    EXPECT_FALSE(item->IsPressed());
    EXPECT_TRUE(window.sent.empty());
}

TEST_P(ItemTest, ASplitButtonsArrowRunsTheCallbackAndItsMainPartTheCommand) {
    auto item = MakeButton(33109, QRect(0, 0, 60, 30));
    item->SetDropDown(true);
    item->SetSplit(true);
    item->SetMainFramePopup(false);
    QWidget* calledWith = nullptr;
    QPoint calledAt;
    item->SetClickCallback([&](QWidget* w, QPoint p) {
        calledWith = w;
        calledAt = p;
    });
    // x 55 falls in the last 20 of the button's 60 pixels, the arrow's width. The later click at x
    // 10 hits the main part and sends the command instead.
    const QPoint arrow(55, 15);
    ASSERT_TRUE(item->IsPointInArrow(arrow));
    item->OnLButtonDown(arrow);
    item->OnLButtonUp(arrow);
    EXPECT_TRUE(window.sent.empty());
    // The callback gets the target (the main window when none is set) and the point under
    // the button's centre, on the screen.
    EXPECT_EQ(calledWith, window.window.get());
    // The centre is at x 30, and the point lies 1 pixel below the height of 30.
    EXPECT_EQ(calledAt, window.owner->mapToGlobal(QPoint(30, 31)));

    item->OnLButtonDown({10, 15});
    item->OnLButtonUp({10, 15});
    EXPECT_EQ(window.sent, std::vector<int>({33109}));
}

TEST_P(ItemTest, TheFileButtonsCallbackPointIsItsLeftEdge) {
    auto item = MakeButton(ToolbarButtonItem::kFileButtonCommand, QRect(8, 6, 50, 24));
    QWidget* calledWith = nullptr;
    QPoint calledAt;
    item->SetClickCallback([&](QWidget* w, QPoint p) {
        calledWith = w;
        calledAt = p;
    });
    // The press alone checks this button and runs the callback; no release is needed. The point is
    // the left edge 8 and 6 + 24 + 1 = 31, and the widget passed is the owner, not the main
    // window.
    item->OnLButtonDown({10, 10});
    EXPECT_TRUE(item->IsChecked());
    EXPECT_EQ(calledWith, window.owner);
    EXPECT_EQ(calledAt, window.owner->mapToGlobal(QPoint(8, 31)));
}

TEST_P(ItemTest, ACheckedButtonThatUnchecksOnClickSendsAgain) {
    auto item = MakeButton(12793);
    item->SetUncheckOnClick(true);
    item->SetChecked(true);
    // There was no press, yet the release sends the command, because the button was already
    // checked and unchecks on click. An unchecked button ignores such a release.
    item->OnLButtonUp({20, 20});
    EXPECT_FALSE(item->IsChecked());
    EXPECT_EQ(window.sent, std::vector<int>({12793}));
}

TEST_P(ItemTest, NoCommandButtonsOpenTheirPopupAfterAClick) {
    auto item = MakeButton(12821);
    item->SetNoCommand(true);
    // The popup is a child of the window but lives on the stack. It is destroyed before the
    // window, which keeps Qt from deleting it a second time.
    QWidget popup(window.window.get());
    popup.resize(100, 50);
    popup.hide();
    item->SetPopup(&popup);
    item->SetPopupFlags(6);
    item->OnLButtonDown({20, 20});
    item->OnLButtonUp({20, 20});
    EXPECT_TRUE(window.sent.empty());
    // isHidden looks at the popup's own state. isVisible would also need the window to be shown,
    // which this test never does.
    EXPECT_FALSE(popup.isHidden());
    // Centred under the button, 2 pixels below it, in the popup's parent's coordinates.
    const QPoint under = window.window->mapFromGlobal(window.owner->mapToGlobal(QPoint(10 + 20 - 50, 10 + 30 + 2)));
    EXPECT_EQ(popup.pos(), under);
}

TEST_P(ItemTest, TheUpdatePassTakesOnlyWhatTheRouteAnswers) {
    auto item = MakeButton(34722);
    item->SetChecked(true);
    // Only the enabled part is answered, so the check mark set above must survive the update.
    window.answers[34722].enabled = false;
    item->UpdateCmdUI();
    EXPECT_TRUE(item->IsDisabled());
    EXPECT_TRUE(item->IsChecked()) << "no stop said anything about the check mark";
    window.answers[34722] = CommandAnswer{true, false, std::nullopt};
    item->UpdateCmdUI();
    EXPECT_FALSE(item->IsDisabled());
    EXPECT_FALSE(item->IsChecked());
}

TEST_P(ItemTest, AHotFillWhenHotButtonPaintsItsHotBackground) {
    // The alpha byte is set to full because Near compares alpha as well as the colours.
    const uint32_t hot = theme->Color(192) | 0xFF000000u;
    auto item = MakeButton(7, QRect(0, 0, 40, 30));
    item->SetImages(nullptr, nullptr, nullptr);
    item->SetBackgroundColors(hot, 0x00FFFFFF, hot);
    QImage idle = PaintItem(*item, {40, 30});
    // While the button is idle its background has zero alpha, so the sampled pixel stays clear. It
    // is filled once the fill is switched on and the mouse has entered.
    EXPECT_EQ(qAlpha(idle.pixel(20, 15)), 0);
    item->SetFillWhenHot(true);
    item->OnMouseEnter();
    QImage lit = PaintItem(*item, {40, 30});
    EXPECT_TRUE(Near(lit.pixel(20, 15), hot)) << std::hex << lit.pixel(20, 15);
}

TEST_P(ItemTest, ACheckedTabIsUnderlinedAtItsBaseline) {
    auto tab = MakeButton<ToolbarTabButtonItem>(33037, QRect(0, 0, 60, 40));
    tab->SetImages(nullptr, nullptr, nullptr);
    // The sampled row y 36 lies just above this baseline: clear while unchecked, in the underline
    // colour once checked.
    tab->SetBaseline(40);
    QImage plain = PaintItem(*tab, {60, 40});
    EXPECT_EQ(qAlpha(plain.pixel(30, 36)), 0);
    tab->SetChecked(true);
    QImage checked = PaintItem(*tab, {60, 40});
    const uint32_t underline = theme->Color(ToolbarTabButtonItem::kUnderlineCheckedSlot) | 0xFF000000u;
    EXPECT_TRUE(Near(checked.pixel(30, 36), underline)) << std::hex << checked.pixel(30, 36);
}

INSTANTIATE_TEST_SUITE_P(Themes, ItemTest, testing::Values(false, true));

}  // namespace
