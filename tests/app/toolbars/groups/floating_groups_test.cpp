/*
 * Checks where floating tool groups go in a view and how they are shown, closed, dragged and
 * restored. The first tests call the placement functions with plain rectangles. The others run a
 * FloatingGroupSet whose host callbacks read the fixture's members, so a test changes a member and
 * then calls RepositionFloatingGroups to make the set look again. Closed state and dragged
 * positions are also read back from the settings.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include <memory>

#include "base/settings/Settings.h"
#include "base/settings/SettingsTable.h"
#include "toolbar_fixture.h"
#include "toolbars/groups/FloatingGroupContent.h"
#include "toolbars/groups/FloatingGroupPlacement.h"
#include "toolbars/groups/FloatingGroupSet.h"
#include "toolbars/groups/FloatingToolGroup.h"
#include "toolbars/pane/MainToolPane.h"
#include "ui/kit/OverlayShadows.h"

namespace {

// The placement alone: a 100 x 30 group in an 800 x 600 view.
TEST(FloatingGroupPlacementTest, TakesTheFirstFreePositionElseTheLastTried) {
    const QRect view(0, 0, 800, 600);
    const QSize size(100, 30);
    // Each candidate is an x and whether it is the group's right edge. Here 788 is 800 less the
    // margin of 12, so the left edge is 688, and centring 30 pixels on y 40 gives a top of 25.
    const GroupCandidate right[] = {{788, true}};
    // Right-anchored at the right edge, on the line centred on y 40.
    EXPECT_EQ(PlaceGroupRect(size, right, 40, view, false, {}), QRect(688, 25, 100, 30));
    // Taken: the row below (30 + 22 further down).
    const std::vector<QRect> strip{QRect(600, 20, 200, 40)};
    // The strip covers y 20 to 60 and x 600 to 800, so it overlaps the first position. One row
    // further down is 25 + 52 = 77, which is clear of it.
    EXPECT_EQ(PlaceGroupRect(size, right, 40, view, false, strip), QRect(688, 77, 100, 30));
    // Skipping the first row goes straight below.
    EXPECT_EQ(PlaceGroupRect(size, right, 40, view, true, {}), QRect(688, 77, 100, 30));
    // Everything taken: the last position, the view's left edge on the row below.
    const std::vector<QRect> everything{view};
    // The result overlaps a taken area, so callers get a position even when none is free.
    EXPECT_EQ(PlaceGroupRect(size, right, 40, view, false, everything), QRect(12, 77, 100, 30));
    // Kept 12 pixels inside the view.
    const GroupCandidate farLeft[] = {{-50, false}};
    // Centring on y 5 would give a top of -10 and the candidate an x of -50; both are raised to
    // 12.
    EXPECT_EQ(PlaceGroupRect(size, farLeft, 5, view, false, {}).topLeft(), QPoint(12, 12));
    // A size without width yields an empty rectangle and not a position.
    EXPECT_TRUE(PlaceGroupRect(QSize(0, 30), right, 40, view, false, {}).isEmpty());
}

TEST(FloatingGroupPlacementTest, TheInsetMakesRoomForTheDockedGroups) {
    struct Case {
        int layoutCase, file, tab, zoom, inset;
    };
    // Without a docked group the inset is the plain margin of 12, and case 2 gives 12 whatever the
    // widths are. In case 0 the file and tab groups add up with 22 between them and 34 once: 80 +
    // 22 + 90 + 34 = 226. In case 1 the file width does not count, so the same widths give 124.
    const Case cases[] = {
        {0, 0, 0, 0, 12},
        {1, 0, 0, 0, 12},
        {2, 80, 90, 70, 12},
        {7, 80, 90, 70, 12},
        {0, 80, 90, 0, 80 + 22 + 90 + 34},
        {0, 0, 90, 0, 90 + 34},
        {1, 80, 90, 0, 90 + 34},
        {0, 0, 0, 70, 70 + 34},
        {1, 80, 0, 200, 200 + 34},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatingGroupsInset(c.layoutCase, c.file, c.tab, c.zoom), c.inset)
            << c.layoutCase << " " << c.file << " " << c.tab << " " << c.zoom;
}

class FloatingGroupsTest : public ToolbarTest {
protected:
    void SetUp() override {
        ToolbarTest::SetUp();
        // Removes closed states and positions stored by an earlier test, which would otherwise
        // decide whether and where a group appears.
        for (const char* section : {"FileFloatBar", "ZoomFloatBar", "TabFloatBar"})
            ProfileStore().DeleteProfileSection(section);
        pane = std::make_unique<MainToolPane>(nullptr, MainToolPane::Services{});
        // Owned by the window through its parent, so it is not deleted here. It fills the 380 x
        // 180 owner.
        view = new QWidget(window.owner);
        view->setGeometry(0, 0, 380, 180);
        RegisterOverlayOwner(view);
        strip = QRect(100, 30, 180, 36);
        // The lambdas read the fixture when they are called, not when they are set. Changing
        // strip, switches or documentShown therefore takes effect the next time the set asks.
        FloatingGroupSet::Host host;
        host.activeView = [this]() -> QWidget* { return withView ? view : nullptr; };
        host.windowArea = [this]() -> QWidget* { return window.owner; };
        host.documentAreaShown = [this] { return documentShown; };
        host.floatEnabled = [this](FloatingGroupSet::Group group) { return switches[group]; };
        host.makeContent = [this](FloatingGroupSet::Group group) -> std::unique_ptr<FloatingGroupContent> {
            if (group == FloatingGroupSet::kFileGroup)
                return std::make_unique<FileGroupContent>(*pane);
            if (group == FloatingGroupSet::kZoomGroup)
                return std::make_unique<ZoomGroupContent>(*pane);
            return std::make_unique<TabGroupContent>(*pane);
        };
        // Counts the requests, so a test can tell that the pane was laid out again exactly when a
        // group appeared or went away.
        host.layoutToolPane = [this] { ++paneLayouts; };
        host.stripRect = [this](QWidget*) { return strip; };
        host.stripButtonsRect = [this](QWidget*) { return strip.adjusted(10, 4, -10, -4); };
        host.findBarRect = [](QWidget*) { return QRect(); };
        groups = std::make_unique<FloatingGroupSet>(host);
        window.window->show();
    }
    void TearDown() override {
        // Goes first because the group contents were built with references to the pane. The base
        // class then destroys the theme after both are gone.
        groups.reset();
        pane.reset();
        ToolbarTest::TearDown();
    }
    FloatingToolGroup* Zoom() const { return groups->GroupWindow(FloatingGroupSet::kZoomGroup); }
    // The point is in the target's coordinates and is mapped to the screen at the time of the
    // call, so the same point means another screen position once the group has moved. A release
    // reports no button as still held, as Qt does.
    void Mouse(QEvent::Type type, QWidget* target, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        QMouseEvent event(type, at, target->mapToGlobal(at), button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }

    RecordingWindow window;
    std::unique_ptr<MainToolPane> pane;
    QWidget* view = nullptr;
    QRect strip;
    bool withView = true;
    bool documentShown = true;
    // Indexed by group. Only the zoom group starts switched on.
    bool switches[FloatingGroupSet::kGroupCount] = {false, true, false};
    int paneLayouts = 0;
    std::unique_ptr<FloatingGroupSet> groups;
};

TEST_P(FloatingGroupsTest, ASwitchedOnGroupShowsOnTheStripsLineAtTheViewsRightEdge) {
    groups->RepositionFloatingGroups();
    ASSERT_NE(Zoom(), nullptr);
    EXPECT_TRUE(groups->IsShown(FloatingGroupSet::kZoomGroup));
    EXPECT_FALSE(groups->IsShown(FloatingGroupSet::kFileGroup));
    EXPECT_EQ(paneLayouts, 1) << "the pane leaves out its zoom box";
    EXPECT_EQ(Zoom()->parentWidget(), view);
    const QRect placed = Zoom()->geometry();
    EXPECT_GE(placed.height(), strip.height()) << "at least as tall as the strip";
    // The view is 380 wide, so the group's right edge is at 368.
    EXPECT_EQ(placed.x() + placed.width(), view->width() - 12);
    // The strip starts at y 30 and is 36 tall, so the shared centre line is y 48.
    EXPECT_EQ(placed.y(), strip.y() + strip.height() / 2 - placed.height() / 2) << "on the strip's centre line";
    EXPECT_FALSE(placed.intersects(strip));
    // Room for it beside the strip.
    EXPECT_EQ(groups->GetInset(0), placed.width() + 34);

    // With the home page in front nothing floats, and the pane takes its part back.
    documentShown = false;
    groups->RepositionFloatingGroups();
    EXPECT_FALSE(groups->IsShown(FloatingGroupSet::kZoomGroup));
    // The group window still exists after it is taken off the view; it is only hidden.
    EXPECT_TRUE(Zoom()->isHidden());
    // One layout when the group appeared and one when it went away.
    EXPECT_EQ(paneLayouts, 2);
}

TEST_P(FloatingGroupsTest, ClosingAGroupIsStoredAndTheSettingsMenuBringsItBack) {
    groups->RepositionFloatingGroups();
    std::vector<FloatingGroupSet::MenuEntry> entries = groups->MenuEntries();
    ASSERT_EQ(entries.size(), 1u) << "only switched-on groups are listed";
    EXPECT_EQ(entries[0].command, FloatingGroupSet::kToggleZoomCommand);
    EXPECT_TRUE(entries[0].checked);

    // The same command closes and reopens the group. A closed group stays in the menu without its
    // check mark, because its switch is still on.
    EXPECT_TRUE(groups->HandleCommand(FloatingGroupSet::kToggleZoomCommand));
    EXPECT_FALSE(groups->IsShown(FloatingGroupSet::kZoomGroup));
    EXPECT_EQ(Settings().Read(setting::kZoomFloatBar.dismissed), 1);
    EXPECT_FALSE(groups->MenuEntries()[0].checked);

    EXPECT_TRUE(groups->HandleCommand(FloatingGroupSet::kToggleZoomCommand));
    EXPECT_TRUE(groups->IsShown(FloatingGroupSet::kZoomGroup));
    EXPECT_EQ(Settings().Read(setting::kZoomFloatBar.dismissed), 0);
    // A command that belongs to no group is reported as not handled.
    EXPECT_FALSE(groups->HandleCommand(34891));
}

TEST_P(FloatingGroupsTest, TurningTheSwitchOffAndOnAgainClearsAStoredClose) {
    groups->RepositionFloatingGroups();
    groups->SetDismissed(FloatingGroupSet::kZoomGroup, true);
    EXPECT_FALSE(groups->IsShown(FloatingGroupSet::kZoomGroup));
    switches[FloatingGroupSet::kZoomGroup] = false;
    // switches is a plain array that tells nobody about a change, so a reposition follows each
    // one. Turning the switch off keeps the stored close; it is cleared when the switch comes on
    // again.
    groups->RepositionFloatingGroups();
    EXPECT_TRUE(groups->IsDismissed(FloatingGroupSet::kZoomGroup));
    switches[FloatingGroupSet::kZoomGroup] = true;
    groups->RepositionFloatingGroups();
    EXPECT_FALSE(groups->IsDismissed(FloatingGroupSet::kZoomGroup));
    EXPECT_TRUE(groups->IsShown(FloatingGroupSet::kZoomGroup));
    EXPECT_EQ(Settings().Read(setting::kZoomFloatBar.dismissed), 0);
}

TEST_P(FloatingGroupsTest, ADraggedGroupKeepsItsPlaceAndStaysInsideTheView) {
    groups->RepositionFloatingGroups();
    FloatingToolGroup* zoom = Zoom();
    ASSERT_TRUE(zoom && zoom->isVisible());
    EXPECT_FALSE(zoom->IsUserPlaced());
    // A press on the margin (not the box) and a release without moving: placed where it is.
    const QPoint margin(2, zoom->height() / 2);
    ASSERT_FALSE(zoom->Content()->HitTest(margin));
    Mouse(QEvent::MouseButtonPress, zoom, margin);
    Mouse(QEvent::MouseButtonRelease, zoom, margin);
    // A click without movement already counts as placing the group, and its position is stored.
    EXPECT_TRUE(zoom->IsUserPlaced());
    EXPECT_EQ(Settings().Read(setting::kZoomFloatBar.posX), zoom->x());

    // Dragged far to the left and down: kept inside the view.
    Mouse(QEvent::MouseButtonPress, zoom, margin);
    Mouse(QEvent::MouseMove, zoom, margin + QPoint(-1000, 1000));
    Mouse(QEvent::MouseButtonRelease, zoom, margin + QPoint(-1000, 1000));
    // A dragged group may touch the view's edges: x stops at 0 and y at 180 less its height. The
    // 12 pixel margin belongs to the automatic placement.
    EXPECT_EQ(zoom->pos(), QPoint(0, view->height() - zoom->height()));
    EXPECT_EQ(Settings().Read(setting::kZoomFloatBar.posX), 0);
    EXPECT_EQ(Settings().Read(setting::kZoomFloatBar.posY), view->height() - zoom->height());

    // A narrower, shorter view keeps the group inside; the automatic placement leaves it alone.
    view->resize(300, 100);
    groups->RepositionFloatingGroups();
    // The bottom limit moves up with the view to 100 less the group's height. Automatic placement
    // would have put the group at the right edge, so x 0 shows that the dragged place was kept.
    EXPECT_EQ(zoom->pos(), QPoint(0, 100 - zoom->height()));
}

TEST_P(FloatingGroupsTest, TheViewPaintsTheGroupsShadow) {
    groups->RepositionFloatingGroups();
    ASSERT_TRUE(Zoom()->isVisible());
    QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has finished before the image is read.
        QPainter painter(&image);
        DrawViewOverlayShadow(painter, view);
    }
    const QRect placed = Zoom()->geometry();
    // Only the shadow is drawn into this image, not the group window, so any alpha just below the
    // group's bottom edge comes from the shadow.
    EXPECT_GT(qAlpha(image.pixel(placed.center().x(), placed.y() + placed.height() + 2)), 0);
}

TEST_P(FloatingGroupsTest, LayoutCasesAreZeroToTwo) {
    for (const int value : {5, -1}) {
        // Values outside 0 to 2 fall back to 0.
        groups->SetLayoutCase(value);
        EXPECT_EQ(groups->LayoutCase(), 0) << value;
    }
    groups->SetLayoutCase(2);
    EXPECT_EQ(groups->LayoutCase(), 2);
    // In case 2 every docked group goes below the strip.
    switches[FloatingGroupSet::kFileGroup] = true;
    groups->RepositionFloatingGroups();
    const QRect file = groups->GroupWindow(FloatingGroupSet::kFileGroup)->geometry();
    // The file group starts at the left margin of 12. Its top and the zoom group's top must both
    // lie below the strip's centre line at y 48, where a group beside the strip would be centred.
    EXPECT_EQ(file.x(), 12);
    EXPECT_GT(file.y(), strip.y() + strip.height() / 2);
    EXPECT_GT(Zoom()->y(), strip.y() + strip.height() / 2);
}

INSTANTIATE_TEST_SUITE_P(Themes, FloatingGroupsTest, testing::Values(false, true));

}  // namespace
