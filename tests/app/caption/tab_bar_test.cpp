/*
 * Drives a caption bar of three tabs with mouse, key and context-menu events and checks its
 * selection, signals, geometry and painted colours. The fixture adds the tabs in order, so a test
 * begins with the third one selected, and the suite runs once in light and once in dark mode.
 * Events are delivered synchronously, so state and signal counts can be read on the next line. The
 * bar only asks for a close, a new tab or a menu through signals, and its tabs stay until
 * RemoveTab is called. Click points are derived from the bar's own rectangles, so they follow the
 * layout.
 */
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <vector>

#include "caption_fixture.h"
#include "caption/CaptionTabBar.h"

namespace {

class TabBarTest : public CaptionThemeTest {
protected:
    void SetUp() override {
        // The base set-up must come first: a QWidget cannot be created before the QApplication
        // exists, and the bar is painted from the theme applied there.
        CaptionThemeTest::SetUp();
        bar = std::make_unique<CaptionTabBar>();
        bar->resize(1200, 46);
        for (int i = 0; i < 3; ++i) {
            windows.push_back(std::make_unique<QWidget>());
            bar->AddTab(windows.back().get(), QStringLiteral("Document %1").arg(i + 1));
        }
        bar->show();
    }
    QWidget* Window(int i) const { return windows[static_cast<size_t>(i)].get(); }

    // Declared before bar, so the windows are destroyed after it and the bar never outlives the
    // widgets its tabs refer to.
    std::vector<std::unique_ptr<QWidget>> windows;
    std::unique_ptr<CaptionTabBar> bar;
};

// Only the last extension goes, so "report.final.pdf" keeps "report.final". A name that is nothing
// but an extension, ".pdf", stays whole, since dropping it would leave an empty title.
TEST(TabTitleTest, TheExtensionIsDropped) {
    const struct {
        const char* document;
        const char* shown;
    } cases[] = {
        {"report.final.pdf", "report.final"}, {"report.pdf", "report"}, {".pdf", ".pdf"}, {"notes", "notes"}, {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CaptionTabBar::TitleForDocument(QString::fromUtf8(c.document)), QString::fromUtf8(c.shown))
            << c.document;
}

TEST_P(TabBarTest, NewTabsAreSelectedAndKeptOnce) {
    EXPECT_EQ(bar->Count(), 3);
    EXPECT_EQ(bar->SelectedIndex(), 2);
    // Adding a window that already has a tab must not create a second one, because tabs are looked
    // up by their window.
    bar->AddTab(Window(0), QStringLiteral("again"));
    EXPECT_EQ(bar->Count(), 3) << "a window has one tab";
    bar->SetTabTitle(Window(1), QStringLiteral("Renamed"));
    EXPECT_EQ(bar->TitleAt(1), QStringLiteral("Renamed"));
    bar->SelectTabOfWindow(Window(0));
    EXPECT_EQ(bar->SelectedWindow(), Window(0));
    bar->RemoveTab(Window(0));
    EXPECT_EQ(bar->Count(), 2);
    // Removing the selected tab selects no neighbour: the index becomes -1 and the caller has to
    // choose the next tab.
    EXPECT_EQ(bar->SelectedIndex(), -1);
    EXPECT_FALSE(bar->ContainsWindow(Window(0)));
    bar->RemoveTab(nullptr);
    EXPECT_EQ(bar->Count(), 2);
}

TEST_P(TabBarTest, APressActivatesAndAReleaseOnTheCloseBoxAsksToClose) {
    QSignalSpy activated(bar.get(), &CaptionTabBar::TabActivated);
    QSignalSpy closing(bar.get(), &CaptionTabBar::TabCloseRequested);
    // Forty pixels left of the centre is still on the tab but clear of its close box, where a
    // press would select nothing.
    const QPoint onFirst = bar->TabRect(0).center() - QPoint(40, 0);
    SendMouse(bar.get(), QEvent::MouseButtonPress, onFirst, Qt::LeftButton, Qt::LeftButton);
    SendMouse(bar.get(), QEvent::MouseButtonRelease, onFirst);
    EXPECT_EQ(bar->SelectedIndex(), 0);
    // An ASSERT, because reading the first signal below would be out of range if none had been
    // emitted.
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.at(0).at(0).value<QWidget*>(), Window(0));
    EXPECT_EQ(closing.count(), 0);

    // A close needs both the press and the release on the same box. The first attempt lets go near
    // the tab's corner and must emit nothing, the second lets go on the box and must emit once.
    const QPoint box = bar->CloseBoxRect(1).center();
    SendMouse(bar.get(), QEvent::MouseButtonPress, box, Qt::LeftButton, Qt::LeftButton);
    SendMouse(bar.get(), QEvent::MouseButtonRelease, bar->TabRect(1).topLeft() + QPoint(5, 5));
    EXPECT_EQ(closing.count(), 0) << "released away from the box";
    EXPECT_EQ(bar->SelectedIndex(), 0) << "a press on a close box selects nothing";

    SendMouse(bar.get(), QEvent::MouseButtonPress, box, Qt::LeftButton, Qt::LeftButton);
    SendMouse(bar.get(), QEvent::MouseButtonRelease, box);
    ASSERT_EQ(closing.count(), 1);
    EXPECT_EQ(closing.at(0).at(0).value<QWidget*>(), Window(1));
    EXPECT_EQ(bar->Count(), 3) << "the owner removes the tab once the window really closed";
}

TEST_P(TabBarTest, HoveringACloseBoxLeavesTheSelectedTabAsItIs) {
    const QImage before = Grab(*bar);
    // A move has no button of its own, so NoButton is passed explicitly in place of SendMouse's
    // default, the left button.
    SendMouse(bar.get(), QEvent::MouseMove, bar->CloseBoxRect(2).center(), Qt::NoButton);
    EXPECT_TRUE(bar->IsCloseBoxHot(2));
    EXPECT_EQ(bar->HotIndex(), -1) << "the selected tab shows no hover";
    EXPECT_EQ(bar->SelectedIndex(), 2);
    const QImage after = Grab(*bar);
    // A point near the tab's top edge, away from the close box, so that it shows the plate colour
    // alone. Comparing it before and after the hover proves that only the box was repainted
    // differently.
    const QPoint plate = bar->TabRect(2).topLeft() + QPoint(20, 4);
    EXPECT_EQ(before.pixelColor(plate), after.pixelColor(plate)) << "the plate keeps its colour";
    EXPECT_NE(before.pixelColor(bar->CloseBoxRect(2).topLeft()), after.pixelColor(bar->CloseBoxRect(2).topLeft()))
        << "the box itself lights up";

    // Moving on to an unselected tab makes that tab hot and must also clear the hot state of the
    // box just left.
    SendMouse(bar.get(), QEvent::MouseMove, bar->TabRect(0).center() - QPoint(40, 0), Qt::NoButton);
    EXPECT_EQ(bar->HotIndex(), 0);
    EXPECT_FALSE(bar->IsCloseBoxHot(2));
}

TEST_P(TabBarTest, TabsArePaintedInTheirThemeColours) {
    // One hover is enough to show all three states in a single image: tab 0 is hot, tab 1 normal,
    // and tab 2 selected from the set-up.
    SendMouse(bar.get(), QEvent::MouseMove, bar->TabRect(0).center() - QPoint(40, 0), Qt::NoButton);
    const QImage image = Grab(*bar);
    auto plate = [&](int i) {
        return image.pixelColor(bar->TabRect(i).topLeft() + QPoint(6, bar->TabRect(i).height() - 4));
    };
    EXPECT_TRUE(Near(plate(0), Slot(345))) << "hot";
    EXPECT_TRUE(Near(plate(1), Slot(344))) << "normal";
    EXPECT_TRUE(Near(plate(2), Slot(346))) << "selected";
}

TEST_P(TabBarTest, DraggingATabSidewaysReordersTheTabs) {
    QSignalSpy moved(bar.get(), &CaptionTabBar::TabMoved);
    const QPoint start = bar->TabRect(0).center() - QPoint(40, 0);
    SendMouse(bar.get(), QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    const QPoint past = QPoint(bar->TabRect(1).center().x() + 10, start.y());
    // The first move ends 20 pixels left of tab 0's own centre, and the second goes 10 pixels past
    // the centre of tab 1. The left button is passed as held in both, as a drag requires. Together
    // they must give a single TabMoved from 0 to 1.
    SendMouse(bar.get(), QEvent::MouseMove, start + QPoint(20, 0), Qt::NoButton, Qt::LeftButton);
    SendMouse(bar.get(), QEvent::MouseMove, past, Qt::NoButton, Qt::LeftButton);
    SendMouse(bar.get(), QEvent::MouseButtonRelease, past);
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved.at(0).at(0).toInt(), 0);
    EXPECT_EQ(moved.at(0).at(1).toInt(), 1);
    EXPECT_EQ(bar->WindowAt(0), Window(1));
    EXPECT_EQ(bar->WindowAt(1), Window(0));
    EXPECT_EQ(bar->SelectedWindow(), Window(0)) << "the dragged tab stays selected";
}

TEST_P(TabBarTest, KeysChooseMoveAndCloseTabs) {
    QSignalSpy activated(bar.get(), &CaptionTabBar::TabActivated);
    QSignalSpy closing(bar.get(), &CaptionTabBar::TabCloseRequested);
    QSignalSpy menu(bar.get(), &CaptionTabBar::TabContextMenuRequested);
    // Selection starts on window 2. Left and Home walk it to window 0, where another Left has
    // nowhere to go. Ctrl+Right then moves the tab itself, so window 1 comes to the front while
    // window 0 stays selected. End selects window 2 again, and a further Right leaves that
    // selection alone.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QWidget* selected;  // afterwards
        int order0;         // window index at position 0 afterwards
    } steps[] = {
        {Qt::Key_Left, Qt::NoModifier, Window(1), 0}, {Qt::Key_Home, Qt::NoModifier, Window(0), 0},
        {Qt::Key_Left, Qt::NoModifier, Window(0), 0}, {Qt::Key_Right, Qt::ControlModifier, Window(0), 1},
        {Qt::Key_End, Qt::NoModifier, Window(2), 1},  {Qt::Key_Right, Qt::NoModifier, Window(2), 1},
    };
    for (const auto& step : steps) {
        QTest::keyClick(bar.get(), step.key, step.modifiers);
        EXPECT_EQ(bar->SelectedWindow(), step.selected) << step.key;
        EXPECT_EQ(bar->WindowAt(0), Window(step.order0)) << step.key;
    }
    // Only Left, Home and End change the selection in these six steps, so a minimum of four means
    // that at least one key that keeps the selection also emits the signal.
    EXPECT_GE(activated.count(), 4);
    // Delete and Ctrl+W both ask to close the selected tab. The bar removes nothing itself, so the
    // second key still finds window 2 selected.
    QTest::keyClick(bar.get(), Qt::Key_Delete);
    QTest::keyClick(bar.get(), Qt::Key_W, Qt::ControlModifier);
    ASSERT_EQ(closing.count(), 2);
    EXPECT_EQ(closing.at(1).at(0).value<QWidget*>(), Window(2));
    // A menu asked for by keyboard carries no useful position, so the bar must answer for the
    // selected tab instead of the tab under a point.
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(), QPoint());
    QCoreApplication::sendEvent(bar.get(), &key);
    ASSERT_EQ(menu.count(), 1);
    EXPECT_EQ(menu.at(0).at(0).value<QWidget*>(), Window(2));
}

// Right past the last tab reaches the new-tab button, which Enter presses as a click does;
// Left goes back to the last tab.
TEST_P(TabBarTest, TheArrowsReachTheNewTabButton) {
    QSignalSpy newTab(bar.get(), &CaptionTabBar::NewTabRequested);
    QTest::keyClick(bar.get(), Qt::Key_End);
    ASSERT_FALSE(bar->IsNewTabButtonFocused());
    QTest::keyClick(bar.get(), Qt::Key_Right);
    EXPECT_TRUE(bar->IsNewTabButtonFocused());
    EXPECT_EQ(bar->SelectedWindow(), Window(2));
    QTest::keyClick(bar.get(), Qt::Key_Return);
    EXPECT_EQ(newTab.count(), 1);
    // Left only takes the focus back from the button. The selection does not step on to window 1,
    // as it would from a focused tab.
    QTest::keyClick(bar.get(), Qt::Key_Left);
    EXPECT_FALSE(bar->IsNewTabButtonFocused());
    EXPECT_EQ(bar->SelectedWindow(), Window(2));
}

TEST_P(TabBarTest, ARightClickOnAGapOpensNoMenu) {
    QSignalSpy menu(bar.get(), &CaptionTabBar::TabContextMenuRequested);
    const QPoint tab = bar->TabRect(1).center();
    QContextMenuEvent onTab(QContextMenuEvent::Mouse, tab, bar->mapToGlobal(tab));
    QCoreApplication::sendEvent(bar.get(), &onTab);
    // QRect::right() is the last pixel inside the tab, so adding 2 lands on the second pixel of
    // the two-pixel gap, before the next tab begins.
    const QPoint gap(bar->TabRect(1).right() + 2, tab.y());
    QContextMenuEvent onGap(QContextMenuEvent::Mouse, gap, bar->mapToGlobal(gap));
    QCoreApplication::sendEvent(bar.get(), &onGap);
    ASSERT_EQ(menu.count(), 1);
    EXPECT_EQ(menu.at(0).at(0).value<QWidget*>(), Window(1));
}

TEST_P(TabBarTest, ManyTabsOverflowAndTheNewTabButtonStaysReachable) {
    QSignalSpy newTab(bar.get(), &CaptionTabBar::NewTabRequested);
    // Fourteen tabs at the minimum of 120 with 13 gaps of 2 need 1706 pixels, more than the bar's
    // 1200, so some must be hidden.
    for (int i = 3; i < 14; ++i) {
        windows.push_back(std::make_unique<QWidget>());
        bar->AddTab(windows.back().get(), QStringLiteral("Document %1").arg(i + 1));
    }
    EXPECT_LT(bar->VisibleCount(), bar->Count());
    EXPECT_FALSE(bar->OverflowButtonRect().isEmpty());
    EXPECT_FALSE(bar->TabRect(13).isEmpty()) << "the selected, newest tab is shown";
    EXPECT_TRUE(bar->TabRect(0).isEmpty());
    for (int i = 0; i < bar->Count(); ++i) {
        // A hidden tab has an empty rectangle, so the minimum width applies only to the tabs that
        // are shown.
        if (!bar->TabRect(i).isEmpty()) {
            EXPECT_GE(bar->TabRect(i).width(), CaptionTabBar::kMinimumTabWidth);
        }
    }
    EXPECT_LE(bar->NewTabButtonRect().right(), bar->width());
    // The new-tab button acts on the press; no release is sent before the signal is counted.
    SendMouse(bar.get(), QEvent::MouseButtonPress, bar->NewTabButtonRect().center(), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(newTab.count(), 1);
    bar->SelectTabOfWindow(Window(0));
    EXPECT_FALSE(bar->TabRect(0).isEmpty()) << "choosing a hidden tab shows it";
}

INSTANTIATE_TEST_SUITE_P(Modes, TabBarTest, testing::Bool(), ModeName);

}  // namespace
