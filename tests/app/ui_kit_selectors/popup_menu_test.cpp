/*
 * Opens popup menus at fixed points, feeds them keys, pointer and wheel events, and checks
 * placement, colours, the highlighted entry and the resulting command id. Most tests start from
 * the same five-entry menu, whose entry indices and ids they rely on. A choice made in a sub-menu
 * ends the top menu and is read from it, while closing a sub-menu leaves the top menu open. Entry
 * rectangles are read after Popup, when the menu has been laid out.
 */
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <variant>

#include "kit_fixture.h"
#include "ui/kit/PopupMenu.h"

namespace {

// The first three numbers are palette slots for Slot(); the ones from kOpen on are command ids
// that Result() returns. No id is 0, because 0 means that nothing was chosen.
constexpr int kRow = 473;
constexpr int kRowHot = 475;
constexpr int kOutline = 74;
constexpr int kOpen = 101;
constexpr int kSave = 102;
constexpr int kExport = 103;
constexpr int kExportPng = 201;
constexpr int kExportTxt = 202;
constexpr int kClose = 104;

class PopupMenuTest : public KitThemeTest {
protected:
    // Open | separator | Save (disabled) | Export > (PNG, TXT) | Close\tCtrl+W
    std::unique_ptr<PopupMenu> MakeMenu() {
        // The tests address entries by index: 0 is the separator, 1 Open, 2 Save, 3 Export and 4
        // Close.
        auto menu = std::make_unique<PopupMenu>(nullptr);
        menu->minimumWidth = 200;
        menu->AppendSeparator();
        menu->AppendItem("Open", kOpen);
        menu->AppendItem("Save", kSave)->enabled = false;
        PopupMenuEntry* exportItem = menu->AppendItem("Export", kExport);
        // Sub-entries are added to the Export entry itself; the sub-menu widget is fetched through
        // ChildList() once it has been opened.
        exportItem->AddSubItem("PNG", kExportPng);
        exportItem->AddSubItem("Text", kExportTxt);
        menu->AppendItem("Close\tCtrl+W", kClose);
        return menu;
    }

    static QPoint Centre(const PopupMenu& menu, int index) { return menu.Item(index)->rect.center(); }
};

TEST_P(PopupMenuTest, SizePositionAndColoursFollowThePalette) {
    auto menu = MakeMenu();
    menu->Popup(0, QPoint(100, 80));
    ASSERT_TRUE(menu->isVisible());
    const QRect last = menu->Item(4)->rect;
    // The width is the 200 minimum plus 6 pixels on either side, and 12 pixels follow the last
    // entry.
    EXPECT_EQ(menu->geometry(), QRect(100, 80, 212, last.bottom() + 1 + 12));
    EXPECT_EQ(menu->Item(0)->rect, QRect(6, 8, 200, 8));
    // The separator takes rows 8 to 15, so the first real entry starts at 16.
    EXPECT_EQ(menu->Item(1)->rect, QRect(6, 16, 200, 32));

    for (double ratio : {1.0, 1.5}) {
        const QImage image = Render(*menu, ratio);
        EXPECT_COLOR_NEAR(Pixel(image, 2, 2), Slot(theme_slot::kWindowBackground)) << ratio;
        EXPECT_COLOR_NEAR(Pixel(image, 0, 40), Slot(kOutline)) << ratio;
        EXPECT_COLOR_NEAR(Pixel(image, 150, Centre(*menu, 1).y()), Slot(kRow)) << ratio;
    }
    MoveMouse(menu.get(), Centre(*menu, 1));
    EXPECT_EQ(menu->HighlightedIndex(), 1);
    EXPECT_COLOR_NEAR(Pixel(Render(*menu, 1.5), 150, Centre(*menu, 1).y()), Slot(kRowHot));
}

TEST_P(PopupMenuTest, AlignmentFlagsPlaceTheMenuAroundTheAnchor) {
    const QPoint anchor(250, 200);
    struct Case {
        int flags;
        int left;  // for a menu 212 wide
        bool bottomAtAnchor;
    };
    // The menu is 212 wide, so centring gives 250 - 106 = 144 and right alignment 250 - 212 = 38.
    // The last case combines both flags and expects the top, not the bottom, at the anchor.
    for (const Case& c : {Case{0, 250, false}, Case{PopupMenu::kCenterAlign, 144, false},
                          Case{PopupMenu::kRightAlign, 38, false}, Case{PopupMenu::kBottomAlign, 250, true},
                          Case{PopupMenu::kRightAlign | PopupMenu::kBottomAlign, 38, false}}) {
        SCOPED_TRACE(c.flags);
        auto menu = MakeMenu();
        menu->Popup(c.flags, anchor);
        EXPECT_EQ(menu->x(), c.left);
        EXPECT_EQ(menu->y(), c.bottomAtAnchor ? anchor.y() - menu->height() : anchor.y());
    }

    // A menu that would leave the screen on the right keeps 4 pixels inside it.
    const QRect desk = QGuiApplication::primaryScreen()->availableGeometry();
    auto menu = MakeMenu();
    menu->Popup(0, QPoint(desk.right() - 10, desk.top() + 20));
    // Both sides are inclusive last columns, so exactly 4 free columns remain, although the menu
    // was asked to start only 10 pixels from the edge.
    EXPECT_EQ(menu->geometry().right(), desk.right() - 4);
}

// Keys typed into the open menu and what the menu answers.
struct MenuKeyCase {
    const char* what;
    std::vector<Qt::Key> keys;
    int highlighted;  // in the top menu after the keys
    bool ended;
    // The chosen command id, or 0 if the menu is still open or was closed without a choice.
    int result;
};

TEST_P(PopupMenuTest, KeyCases) {
    using K = Qt::Key;
    // Starting from no highlight (-1), Down goes to 1 past the separator, and a second Down goes
    // to 3 because Save at 2 is disabled.
    const std::vector<MenuKeyCase> cases = {
        {"Up with nothing highlighted does nothing", {K::Key_Up}, -1, false, 0},
        {"Down highlights the first entry past the separator", {K::Key_Down}, 1, false, 0},
        {"Up on the first entry stays", {K::Key_Down, K::Key_Up}, 1, false, 0},
        {"Down skips the disabled entry", {K::Key_Down, K::Key_Down}, 3, false, 0},
        {"Down stops at the last entry", {K::Key_End, K::Key_Down}, 4, false, 0},
        {"Enter chooses the highlighted entry", {K::Key_Down, K::Key_Return}, 1, true, kOpen},
        {"Space chooses too", {K::Key_End, K::Key_Space}, 4, true, kClose},
        {"Enter with nothing highlighted chooses nothing", {K::Key_Return}, -1, false, 0},
        {"Escape closes without a choice", {K::Key_Down, K::Key_Escape}, 1, true, 0},
    };
    for (const MenuKeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new menu for each case, so neither highlight nor result carries over.
        auto menu = MakeMenu();
        menu->Popup(0, QPoint(50, 50));
        for (Qt::Key key : c.keys)
            QTest::keyClick(menu.get(), key);
        // Also read after the menu has ended: the highlight is kept, so Down and Return still
        // report entry 1.
        EXPECT_EQ(menu->HighlightedIndex(), c.highlighted);
        EXPECT_EQ(menu->IsEnded(), c.ended);
        EXPECT_EQ(menu->isVisible(), !c.ended);
        EXPECT_EQ(menu->Result(), c.result);
    }
}

TEST_P(PopupMenuTest, KeyboardReachesTheSubMenuAndBack) {
    auto menu = MakeMenu();
    menu->Popup(0, QPoint(50, 50));
    // The first Down reaches Open and the second Export, the entry that Right can open.
    QTest::keyClick(menu.get(), Qt::Key_Down);
    QTest::keyClick(menu.get(), Qt::Key_Down);
    QTest::keyClick(menu.get(), Qt::Key_Right);
    // ChildList() returns a base type, and the cast is unchecked; it holds because the child of a
    // PopupMenu is taken to be one as well.
    auto* sub = static_cast<PopupMenu*>(menu->ChildList());
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->isVisible());
    // Opened from the keyboard, the sub-menu already has its first entry highlighted.
    EXPECT_EQ(sub->HighlightedIndex(), 0);
    // The sub-menu overlaps the right edge of its parent by 8 pixels.
    EXPECT_EQ(sub->x(), menu->geometry().right() + 1 - 8);

    QTest::keyClick(sub, Qt::Key_Left);
    EXPECT_FALSE(sub->isVisible());
    EXPECT_TRUE(menu->isVisible());

    QTest::keyClick(menu.get(), Qt::Key_Return);  // Enter on Export opens it too
    // Fetched again after each opening, since the earlier pointer need not be the menu now shown.
    sub = static_cast<PopupMenu*>(menu->ChildList());
    ASSERT_NE(sub, nullptr);
    QTest::keyClick(sub, Qt::Key_Escape);
    EXPECT_FALSE(sub->isVisible());
    // Escape in the sub-menu closes that level only.
    EXPECT_FALSE(menu->IsEnded());

    QTest::keyClick(menu.get(), Qt::Key_Right);
    sub = static_cast<PopupMenu*>(menu->ChildList());
    // Moves from PNG at 0 to Text at 1, whose id then turns up as the top menu's result.
    QTest::keyClick(sub, Qt::Key_Down);
    QTest::keyClick(sub, Qt::Key_Return);
    EXPECT_TRUE(menu->IsEnded());
    EXPECT_EQ(menu->Result(), kExportTxt);
}

TEST_P(PopupMenuTest, PointerChoosesOnlyWhatItPressedAndReleased) {
    auto menu = MakeMenu();
    menu->Popup(0, QPoint(50, 50));
    QTest::mousePress(menu.get(), Qt::LeftButton, {}, Centre(*menu, 1));
    // Pressed on Open and released on Close: neither is chosen.
    QTest::mouseRelease(menu.get(), Qt::LeftButton, {}, Centre(*menu, 4));
    EXPECT_FALSE(menu->IsEnded());
    QTest::mouseClick(menu.get(), Qt::LeftButton, {}, Centre(*menu, 0));  // separator
    QTest::mouseClick(menu.get(), Qt::LeftButton, {}, Centre(*menu, 2));  // disabled
    QTest::mouseClick(menu.get(), Qt::LeftButton, {}, Centre(*menu, 3));  // has a sub-menu
    EXPECT_FALSE(menu->IsEnded());
    QTest::mouseClick(menu.get(), Qt::LeftButton, {}, Centre(*menu, 4));
    EXPECT_TRUE(menu->IsEnded());
    EXPECT_EQ(menu->Result(), kClose);

    auto outside = MakeMenu();
    outside->Popup(0, QPoint(50, 50));
    // The point lies outside the menu but the event goes to the menu itself, which ends with
    // result 0.
    QTest::mouseClick(outside.get(), Qt::LeftButton, {}, QPoint(-20, -20));
    EXPECT_TRUE(outside->IsEnded());
    EXPECT_EQ(outside->Result(), 0);
}

TEST_P(PopupMenuTest, StatesByCommandId) {
    auto menu = MakeMenu();
    // Returns the id when the entry exists and 0 when it does not, as the call with 999 shows.
    // With both flags given, the entry is disabled but gets no mark.
    EXPECT_EQ(menu->SetItemState(kOpen, PopupMenu::kGrayed | PopupMenu::kChecked), kOpen);
    EXPECT_FALSE(menu->FindMenuItemById(kOpen)->enabled);
    EXPECT_FALSE(menu->FindMenuItemById(kOpen)->mark);
    EXPECT_EQ(menu->SetItemState(999, PopupMenu::kChecked), 0);
    // The lookup also reaches entries below Export, and the call returns the entry it changed.
    EXPECT_EQ(menu->SetItemCheck(kExportPng, true), menu->FindMenuItemById(kExportPng));
    EXPECT_TRUE(menu->RemoveItem(kExportTxt));
    EXPECT_EQ(menu->FindMenuItemById(kExportTxt), nullptr);
    // The entry is already gone, so a second removal reports false.
    EXPECT_FALSE(menu->RemoveItem(kExportTxt));

    // A sub-entry disabled in the owning menu is enabled in the opened sub-menu.
    menu->FindMenuItemById(kExportPng)->enabled = false;
    menu->Popup(0, QPoint(50, 50));
    // Hovering over Export is enough to open its sub-menu.
    MoveMouse(menu.get(), Centre(*menu, 3));
    auto* sub = static_cast<PopupMenu*>(menu->ChildList());
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->MenuItem(0)->enabled);
    // Unlike the disabled state, the mark set on the owning menu's entry is carried into the
    // sub-menu.
    EXPECT_TRUE(sub->MenuItem(0)->mark);
}

TEST_P(PopupMenuTest, MaximumHeightScrollsWithTheWheel) {
    PopupMenu menu(nullptr);
    for (int i = 0; i < 20; ++i)
        menu.AppendItem(QString("Entry %1").arg(i), 300 + i);
    menu.maximumHeight = 200;
    menu.Popup(0, QPoint(20, 20));
    EXPECT_EQ(menu.height(), 200);
    ASSERT_NE(menu.ScrollBar(), nullptr);
    // The track is 9 wide and leaves 3 pixels at the right; with 4 pixels free above and below,
    // 200 becomes 192.
    EXPECT_EQ(menu.ScrollBar()->track, QRect(menu.width() - 12, 4, 9, 192));

    QWheelEvent down(QPointF(50, 50), menu.mapToGlobal(QPointF(50, 50)), {}, QPoint(0, -120), Qt::NoButton, {},
                     Qt::NoScrollPhase, false);
    // More notches than the content needs, so the check below shows that scrolling stops where the
    // content's end meets the menu's lower edge.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::sendEvent(&menu, &down);
    EXPECT_EQ(menu.ContentRect().bottom() + 1 + menu.ScrollOffset(), menu.height());
    // The scroll bar counts upwards from 0 while the menu's offset goes negative, hence the sign.
    EXPECT_EQ(menu.ScrollBar()->GetPos(), -menu.ScrollOffset());
    QWheelEvent up(QPointF(50, 50), menu.mapToGlobal(QPointF(50, 50)), {}, QPoint(0, 120), Qt::NoButton, {},
                   Qt::NoScrollPhase, false);
    for (int i = 0; i < 20; ++i)
        QCoreApplication::sendEvent(&menu, &up);
    EXPECT_EQ(menu.ScrollOffset(), 0);

    // The same 20 entries without a maximum height get no scroll bar.
    PopupMenu unlimited(nullptr);
    for (int i = 0; i < 20; ++i)
        unlimited.AppendItem(QString("Entry %1").arg(i), 300 + i);
    unlimited.Popup(0, QPoint(20, 20));
    EXPECT_EQ(unlimited.ScrollBar(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Modes, PopupMenuTest, testing::Bool(), ModeName);

}  // namespace
