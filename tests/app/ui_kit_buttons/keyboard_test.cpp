// Every kit button is operable from the keyboard alone.
#include <QSignalSpy>
#include <QTest>

#include <functional>

#include "kit_test.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/ImageButton.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/RadioButton.h"
#include "ui/kit/SegmentButton.h"

namespace {

// The buttons a table row can name. kImage and kStickyImage are one class and differ only in
// SetSticky.
enum class Kind { kPush, kRadio, kCheck, kSegment, kImage, kStickyImage };

// Gives the button to parent, which deletes it, so the tests free nothing themselves.
QAbstractButton* Make(Kind kind, QWidget* parent) {
    switch (kind) {
    case Kind::kPush: return new PushButton("OK", parent);
    case Kind::kRadio: return new RadioButton("r", parent);
    case Kind::kCheck: return new CheckBox("c", parent);
    case Kind::kSegment: return new SegmentButton("s", parent);
    case Kind::kImage:
    case Kind::kStickyImage: {
        auto* button = new ImageButton(parent);
        button->SetSticky(kind == Kind::kStickyImage);
        return button;
    }
    }
    return nullptr;
}

// Brings the check of every kind to one number. Classes derived from RadioButton take the first
// branch, an ImageButton's bool becomes 0 or 1, and a button with no check, such as PushButton,
// counts as 0.
int CheckOf(QAbstractButton* button) {
    if (auto* radio = qobject_cast<RadioButton*>(button))
        return radio->GetCheck();
    if (auto* image = qobject_cast<ImageButton*>(button))
        return image->GetCheck() ? 1 : 0;
    return 0;
}

TEST(KIT_SUITE(KitKeyboardTest), KeysClickAndCheckAsTheMouseWould) {
    EnsureKitApplication();
    // clicks counts the signals after all keys, and check is the state left at the end. A check
    // box given Space and Enter clicks twice and is back at 0, as each key toggles it; a radio
    // button given two keys also clicks twice but stays at 1.
    struct Case {
        Kind kind;
        std::vector<Qt::Key> keys;
        bool enabled;
        int clicks;
        int check;
    };
    const Case cases[] = {
        {Kind::kPush, {Qt::Key_Space}, true, 1, 0},
        {Kind::kPush, {Qt::Key_Return}, true, 1, 0},
        {Kind::kPush, {Qt::Key_Enter}, true, 1, 0},
        {Kind::kPush, {Qt::Key_Escape, Qt::Key_A}, true, 0, 0},
        {Kind::kPush, {Qt::Key_Space, Qt::Key_Return}, false, 0, 0},
        {Kind::kRadio, {Qt::Key_Space}, true, 1, 1},
        {Kind::kRadio, {Qt::Key_Return, Qt::Key_Space}, true, 2, 1},
        {Kind::kCheck, {Qt::Key_Space}, true, 1, 1},
        {Kind::kCheck, {Qt::Key_Space, Qt::Key_Enter}, true, 2, 0},
        {Kind::kCheck, {Qt::Key_Right, Qt::Key_Down}, true, 0, 0},
        {Kind::kSegment, {Qt::Key_Return}, true, 1, 1},
        {Kind::kImage, {Qt::Key_Space}, true, 1, 0},
        {Kind::kStickyImage, {Qt::Key_Return}, true, 1, 1},
        {Kind::kStickyImage, {Qt::Key_Space, Qt::Key_Space}, true, 2, 1},
    };
    int row = 0;
    for (const Case& c : cases) {
        // The rows have no names, so a failure is told by its row number, counted from 0.
        SCOPED_TRACE(row++);
        QWidget parent;
        QAbstractButton* button = Make(c.kind, &parent);
        button->resize(80, 28);
        button->setEnabled(c.enabled);
        QSignalSpy clicked(button, &QAbstractButton::clicked);
        for (Qt::Key key : c.keys)
            QTest::keyClick(button, key);
        EXPECT_EQ(clicked.count(), c.clicks);
        EXPECT_EQ(CheckOf(button), c.check);
        // StrongFocus accepts focus by Tab as well as by click; without it Tab would pass the
        // button by. The disabled row must keep this policy too.
        EXPECT_EQ(button->focusPolicy(), Qt::StrongFocus);
    }
}

TEST(KIT_SUITE(KitKeyboardTest), ArrowsMoveTheChoiceThroughAGroupInScreenOrder) {
    EnsureKitApplication();
    // from and to are places on the screen, 0 to 2, and also indices into group. The choice wraps
    // at both ends: Right from 2 gives 0 and Left from 0 gives 2. Down steps forward in a
    // horizontal row as well, from 1 to 2.
    struct Case {
        Kind kind;
        bool vertical;
        int from;
        Qt::Key key;
        int to;
    };
    const Case cases[] = {
        {Kind::kSegment, false, 0, Qt::Key_Right, 1}, {Kind::kSegment, false, 1, Qt::Key_Left, 0},
        {Kind::kSegment, false, 2, Qt::Key_Right, 0}, {Kind::kSegment, false, 0, Qt::Key_Left, 2},
        {Kind::kSegment, false, 1, Qt::Key_Down, 2},  {Kind::kRadio, true, 0, Qt::Key_Down, 1},
        {Kind::kRadio, true, 2, Qt::Key_Up, 1},       {Kind::kRadio, true, 2, Qt::Key_Down, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " key " << c.key);
        QWidget window;
        window.resize(400, 200);
        std::vector<RadioButton*> group;
        // Made in reverse so that creation order is not screen order.
        for (int i = 2; i >= 0; --i) {
            // static_cast checks nothing at run time, so a row may name only kinds whose class
            // derives from RadioButton.
            auto* button = static_cast<RadioButton*>(Make(c.kind, &window));
            button->setGeometry(c.vertical ? QRect(10, 10 + 40 * i, 100, 30) : QRect(10 + 110 * i, 10, 100, 30));
            // i runs 2, 1, 0 and each button goes in at the front, so group[i] ends up as the
            // button at screen place i.
            group.insert(group.begin(), button);
        }
        // Each button is told of the whole group, itself included, so an arrow finds its peers
        // from whichever button it starts.
        for (auto* a : group)
            for (auto* b : group)
                a->AddToGroup(b);
        window.show();
        window.activateWindow();
        // A widget gets the focus only in an active window, so without this wait the hasFocus
        // check below would depend on timing.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        group[c.from]->SetCheck(1);
        group[c.from]->setFocus();
        // Connected to the target after the starting check is set, so the one click counted comes
        // from the arrow key: the move must click the new choice and not merely check it.
        QSignalSpy clicked(group[c.to], &QAbstractButton::clicked);
        QTest::keyClick(group[c.from], c.key);
        EXPECT_EQ(clicked.count(), 1);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(group[i]->GetCheck(), i == c.to ? 1 : 0) << i;
        EXPECT_TRUE(group[c.to]->hasFocus());
    }
}

TEST(KIT_SUITE(KitKeyboardTest), ArrowsSkipDisabledPeers) {
    EnsureKitApplication();
    QWidget window;
    window.resize(400, 100);
    // Declared after the window, so they are destroyed before it and have left its child list by
    // the time it deletes its children.
    SegmentButton a("a", &window), b("b", &window), c("c", &window);
    a.setGeometry(0, 0, 100, 30);
    b.setGeometry(100, 0, 100, 30);
    c.setGeometry(200, 0, 100, 30);
    for (SegmentButton* x : {&a, &b, &c})
        for (SegmentButton* y : {&a, &b, &c})
            x->AddToGroup(y);
    window.show();
    b.setEnabled(false);
    a.SetCheck(1);
    // Right from a has to pass b at x = 100 and land on c at x = 200. The key goes straight to a
    // and no focus is checked, so the test need not wait for an active window.
    QTest::keyClick(&a, Qt::Key_Right);
    EXPECT_EQ(c.GetCheck(), 1);
    EXPECT_EQ(b.GetCheck(), 0);
}

}  // namespace
