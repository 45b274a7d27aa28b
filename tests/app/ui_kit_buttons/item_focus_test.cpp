// The keyboard over an owner-drawn window's items: Tab and Shift+Tab enter at the first and
// last usable item, arrows move to the nearest item their way (in a grid too) and pass
// disabled ones, Enter and Space click the item where it stands, the menu keys open its menu,
// and the focus frame shows only while the keyboard brought the focus.
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <vector>

#include "kit_test.h"
#include "ui/kit/ItemFocus.h"

namespace {

// Six 40 x 30 tiles in two rows of three; the clicks it gets are recorded by tile.
class TileGrid : public QWidget {
public:
    explicit TileGrid(QWidget* parent) : QWidget(parent) {
        ItemFocus::Items items;
        items.count = [] { return 6; };
        items.rect = [](int index) { return QRect(10 + 50 * (index % 3), 10 + 40 * (index / 3), 40, 30); };
        items.usable = [this](int index) { return index != disabled; };
        items.menu = [this](int index) { menus.push_back(index); };
        focus = new ItemFocus(this, std::move(items));
        resize(180, 90);
    }

    int TileAt(QPoint point) const {
        for (int index = 0; index < 6; ++index)
            if (QRect(10 + 50 * (index % 3), 10 + 40 * (index / 3), 40, 30).contains(point))
                return index;
        return -1;
    }

    ItemFocus* focus = nullptr;
    int disabled = -1;
    std::vector<int> clicks;
    std::vector<int> menus;
    QImage painted;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override { clicks.push_back(TileAt(event->position().toPoint())); }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        focus->PaintFrame(painter);
    }
};

// A window with a push button before and after the grid in the focus chain.
struct FocusWindow {
    FocusWindow() {
        window.resize(400, 200);
        before = new QPushButton("before", &window);
        grid = new TileGrid(&window);
        grid->move(0, 40);
        after = new QPushButton("after", &window);
        after->move(200, 0);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    QWidget window;
    QPushButton* before = nullptr;
    TileGrid* grid = nullptr;
    QPushButton* after = nullptr;
};

bool FrameDrawn(QWidget* widget, QRect tile) {
    const QImage image = widget->grab().toImage();
    const QColor accent = QColor::fromRgba(ThemeColor(theme_slot::kAccent));
    // The frame runs just outside the tile; the picture holds device pixels.
    const qreal scale = image.devicePixelRatio();
    const QColor edge = image.pixelColor(qRound(tile.center().x() * scale), qRound((tile.top() - 2) * scale));
    return std::abs(edge.red() - accent.red()) < 40 && std::abs(edge.green() - accent.green()) < 40 &&
           std::abs(edge.blue() - accent.blue()) < 40;
}

}  // namespace

TEST(KIT_SUITE(ItemFocusTest), TabEntersAtTheEndsAndTheFrameShowsOnlyForTheKeyboard) {
    EnsureKitApplication();
    FocusWindow w;
    w.before->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(w.before, Qt::Key_Tab);
    ASSERT_TRUE(w.grid->hasFocus());
    EXPECT_EQ(w.grid->focus->Current(), 0);
    EXPECT_TRUE(w.grid->focus->FrameShown());
    EXPECT_TRUE(FrameDrawn(w.grid, QRect(10, 10, 40, 30)));
    EXPECT_FALSE(FrameDrawn(w.grid, QRect(60, 10, 40, 30)));
    // Tab goes on to the next control, not to the next tile.
    QTest::keyClick(w.grid, Qt::Key_Tab);
    EXPECT_TRUE(w.after->hasFocus());
    QTest::keyClick(w.after, Qt::Key_Backtab);
    EXPECT_TRUE(w.grid->hasFocus());
    EXPECT_EQ(w.grid->focus->Current(), 0) << "the grid comes back to the tile it left";

    // A real click hides the frame; the keys bring it back.
    QTest::mouseClick(w.grid, Qt::LeftButton, Qt::NoModifier, QPoint(75, 25));
    EXPECT_FALSE(w.grid->focus->FrameShown());
    EXPECT_FALSE(FrameDrawn(w.grid, QRect(10, 10, 40, 30)));
    QTest::keyClick(w.grid, Qt::Key_Right);
    EXPECT_TRUE(w.grid->focus->FrameShown());

    TileGrid fresh(&w.window);
    fresh.disabled = 5;
    fresh.move(0, 140);
    fresh.show();
    w.before->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(w.before, Qt::Key_Backtab);
    ASSERT_TRUE(fresh.hasFocus());
    EXPECT_EQ(fresh.focus->Current(), 4) << "Shift+Tab enters at the last usable tile";
}

TEST(KIT_SUITE(ItemFocusTest), ArrowsMoveByPlaceAndKeysActAsTheMouse) {
    EnsureKitApplication();
    struct Case {
        int disabled;
        int from;
        std::vector<Qt::Key> keys;
        int current;
        std::vector<int> clicks;
    };
    const Case cases[] = {
        {-1, 0, {Qt::Key_Right}, 1, {}},   {-1, 0, {Qt::Key_Down}, 3, {}},
        {-1, 4, {Qt::Key_Up}, 1, {}},      {-1, 2, {Qt::Key_Right}, 3, {}},  // past a row's end: the next tile
        {-1, 3, {Qt::Key_Left}, 2, {}},    {-1, 0, {Qt::Key_Up}, 0, {}},
        {1, 0, {Qt::Key_Right}, 2, {}},  // a disabled tile is passed by
        {5, 0, {Qt::Key_End}, 4, {}},      {0, 4, {Qt::Key_Home}, 1, {}},
        {-1, 4, {Qt::Key_Return}, 4, {4}}, {-1, 2, {Qt::Key_Space, Qt::Key_Left, Qt::Key_Enter}, 1, {2, 1}},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(row++);
        FocusWindow w;
        w.grid->disabled = c.disabled;
        w.grid->focus->SetCurrent(c.from);
        w.grid->setFocus(Qt::TabFocusReason);
        for (Qt::Key key : c.keys)
            QTest::keyClick(w.grid, key);
        EXPECT_EQ(w.grid->focus->Current(), c.current);
        EXPECT_EQ(w.grid->clicks, c.clicks);
        EXPECT_TRUE(w.grid->hasFocus());
    }
}

TEST(KIT_SUITE(ItemFocusTest), TheMenuKeysOpenTheCurrentItemsMenu) {
    EnsureKitApplication();
    FocusWindow w;
    w.grid->focus->SetCurrent(3);
    w.grid->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w.grid, Qt::Key_Menu);
    QTest::keyClick(w.grid, Qt::Key_F10, Qt::ShiftModifier);
    QTest::keyClick(w.grid, Qt::Key_F10);
    EXPECT_EQ(w.grid->menus, (std::vector<int>{3, 3}));
    EXPECT_TRUE(w.grid->clicks.empty());
}

// An edit box inside the window keeps its keys: Enter it leaves clicks no item.
TEST(KIT_SUITE(ItemFocusTest), KeysOfAChildAreNotTheItems) {
    EnsureKitApplication();
    FocusWindow w;
    auto* edit = new QLineEdit(w.grid);
    edit->show();
    edit->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_TRUE(w.grid->clicks.empty());
    EXPECT_EQ(w.grid->focus->Current(), -1);
}
