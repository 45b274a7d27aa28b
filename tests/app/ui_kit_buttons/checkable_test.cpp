/*
 * Paints radio buttons, check boxes and segment buttons at fixed sizes and compares single pixels
 * with theme slots, then drives the same widgets through calls and mouse events to check their
 * state and that of their peers. The CheckableTest cases run in each mode, while the geometry case
 * stands apart from the modes. Sample points depend on the size set beforehand. Steps inside a
 * test build on the hover, check and enabled state left by earlier ones, so moving a step changes
 * what the later ones prove.
 */
#include <QSignalSpy>
#include <QTest>

#include "kit_test.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/RadioButton.h"
#include "ui/kit/SegmentButton.h"

namespace {

using CheckableTest = KitModeTest;
KIT_INSTANTIATE_MODES(CheckableTest);

template <typename Button>
void Size(Button& button) {
    // At height 24 the 16-pixel mark covers rows 4 to 19, so its centre is (8, 12); the sample
    // points in the tests below rely on this.
    button.resize(120, 24);
}

TEST(KIT_SUITE(CheckableGeometryTest), MarkIsAtMostSixteenSquareAndVerticallyCentred) {
    // A QWidget needs a live QApplication, so this comes before the first button is built.
    EnsureKitApplication();
    struct Case {
        QSize size;
        QRect mark;
    };
    // The side is the smallest of 16, width and height, and the top is half of the height left
    // over. For 12x30 the side is 12 and the top (30 - 12) / 2 = 9.
    const Case cases[] = {{{100, 24}, {0, 4, 16, 16}}, {{100, 10}, {0, 0, 10, 10}}, {{12, 30}, {0, 9, 12, 12}}};
    for (const Case& c : cases) {
        RadioButton radio("x");
        radio.resize(c.size);
        EXPECT_EQ(radio.MarkRect(), c.mark) << c.size.width() << "x" << c.size.height();
    }
}

TEST_P(CheckableTest, RadioMarkTakesItsSlotsForEachState) {
    RadioButton radio("Portrait");
    Size(radio);
    const QPoint ring(2, 12);  // inside the inner disc, left of the centre dot
    const QPoint centre(8, 12);
    EXPECT_TRUE(SameColor(Sample(radio, ring), ThemeColor(34)));
    radio.SetCheck(1);
    EXPECT_TRUE(SameColor(Sample(radio, ring), ThemeColor(37)));
    EXPECT_TRUE(SameColor(Sample(radio, centre), 0xFFFFFFFF));
    // The button is still checked here, so slot 43 belongs to disabled and checked; unchecking it
    // afterwards gives the disabled and unchecked slot 45.
    radio.setEnabled(false);
    EXPECT_TRUE(SameColor(Sample(radio, ring), ThemeColor(43)));
    radio.SetCheck(0);
    EXPECT_TRUE(SameColor(Sample(radio, ring), ThemeColor(45)));
    // The background is the window's, right of the text.
    EXPECT_TRUE(SameColor(Sample(radio, {118, 2}), ThemeColor(theme_slot::kWindowBackground)));
}

TEST_P(CheckableTest, CheckBoxBorderAndFillFollowHoverCheckAndDisabled) {
    CheckBox box("Collate");
    Size(box);
    const QPoint edge(8, 4);      // on the 2-pixel border along the top
    const QPoint inside(12, 16);  // inside the box, clear of the tick
    struct Case {
        bool checked, hover, enabled;
        int border, fill;
    };
    // The last two numbers are the border and fill slots. Hover changes only the border of an
    // unchecked box, 39 to 40; a checked box keeps 41 and 44 under the pointer, and both disabled
    // rows share border 46.
    const Case cases[] = {{false, false, true, 39, 106}, {false, true, true, 40, 106},  {true, false, true, 41, 44},
                          {true, true, true, 41, 44},    {false, false, false, 46, 45}, {true, false, false, 46, 43}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.checked << c.hover << c.enabled);
        box.SetState(c.checked);
        box.setEnabled(c.enabled);
        // One box serves all the rows, so a leave is sent as well; otherwise the hover of the
        // second row would carry into the third.
        if (c.hover)
            SendEnter(box);
        else
            SendLeave(box);
        const QImage painted = Paint(box);
        EXPECT_TRUE(SameColor(Sample(painted, edge), ThemeColor(c.border)));
        EXPECT_TRUE(SameColor(Sample(painted, inside), ThemeColor(c.fill)));
    }
}

TEST_P(CheckableTest, CheckMarksStayVisibleWhileDisabledAndUncheckedBoxesStayLight) {
    RadioButton radio("r");
    CheckBox box("c");
    // The cast gives both list elements one type, without which the braced list could not be
    // deduced.
    for (RadioButton* button : {&radio, static_cast<RadioButton*>(&box)}) {
        Size(*button);
        button->SetCheck(1);
        button->setEnabled(false);
        // The white dot or tick against the fill around it.
        const QImage painted = Paint(*button);
        // The radio's dot sits at the centre of its mark, but the tick is sampled lower and to the
        // left, so each class needs its own pair of points.
        const QPoint mark = button == &radio ? QPoint(8, 12) : QPoint(6, 15);
        const QPoint fill = button == &radio ? QPoint(2, 12) : QPoint(12, 16);
        EXPECT_TRUE(SameColor(Sample(painted, mark), 0xFFFFFFFF)) << button->metaObject()->className();
        EXPECT_FALSE(SameColor(Sample(painted, fill), 0xFFFFFFFF, 24)) << button->metaObject()->className();
    }
    // An unchecked box is not filled with a text colour: it stands apart from the text.
    CheckBox unchecked("c");
    Size(unchecked);
    EXPECT_FALSE(SameColor(Sample(unchecked, {8, 12}), ThemeColor(theme_slot::kControlText), 40));
}

TEST_P(CheckableTest, SegmentPlateIsAnOpenTabWhenChecked) {
    SegmentButton segment("A");
    segment.resize(120, 32);
    const QPoint plate(10, 16);
    const QPoint bottom(60, 31);
    const QPoint bar(60, 1);
    EXPECT_TRUE(SameColor(Sample(segment, plate), ThemeColor(91)));
    EXPECT_TRUE(SameColor(Sample(segment, bottom), ThemeColor(94)));
    SendEnter(segment);
    EXPECT_TRUE(SameColor(Sample(segment, plate), ThemeColor(92)));
    // No leave has been sent since the enter above, so finding slot 93 on the plate also shows
    // that checked wins over hover.
    segment.SetCheck(1);
    const QImage checked = Paint(segment);
    EXPECT_TRUE(SameColor(Sample(checked, plate), ThemeColor(93)));
    EXPECT_TRUE(SameColor(Sample(checked, bar), ThemeColor(100)));
    EXPECT_TRUE(SameColor(Sample(checked, bottom), ThemeColor(93)));  // open at the bottom
    // Without the accent bar a checked segment is closed again: its bottom row takes slot 96
    // instead of the plate's 93.
    segment.SetAccentBar(false);
    EXPECT_TRUE(SameColor(Sample(segment, bottom), ThemeColor(96)));
    segment.setEnabled(false);
    segment.SetCheck(0);
    // A disabled segment keeps the plate of a resting one, slot 91; the text colour checked next
    // is what sets it apart.
    EXPECT_TRUE(SameColor(Sample(segment, plate), ThemeColor(91)));
    EXPECT_EQ(segment.CurrentLook().text, ThemeColor(theme_slot::kControlTextDisabled));
}

TEST_P(CheckableTest, SegmentDrawsItsCheckedImageOnlyWhileChecked) {
    QImage red(12, 12, QImage::Format_ARGB32);
    red.fill(0xFFFF0000);
    SegmentButton segment;
    segment.resize(60, 30);
    // Only the third image is given, so red can appear only when the checked image is chosen, and
    // a null CurrentImage while unchecked shows that it is not used as a fallback.
    segment.SetImages(QImage(), QImage(), red, QImage());
    // The image and 4 more pixels are centred in the width of 60: the left edge is (60 - 12 - 4) /
    // 2 = 22, and half the image adds 6, giving x = 28.
    const QPoint imageCentre((60 - 12 - 4) / 2 + 6, 15);
    EXPECT_TRUE(segment.CurrentImage().isNull());
    EXPECT_FALSE(SameColor(Sample(segment, imageCentre), 0xFFFF0000));
    segment.SetCheck(1);
    EXPECT_TRUE(SameColor(Sample(segment, imageCentre), 0xFFFF0000));
    segment.setEnabled(false);  // a checked segment keeps its checked image while disabled
    EXPECT_TRUE(SameColor(Sample(segment, imageCentre), 0xFFFF0000));
}

TEST_P(CheckableTest, PeerGroupsExcludeOneWay) {
    RadioButton a("a"), b("b"), c("c");
    a.AddToGroup(&b);
    // A repeat, the button itself and null must all be harmless. If a were kept in its own list,
    // checking it could clear it again.
    a.AddToGroup(&b);
    a.AddToGroup(&a);
    a.AddToGroup(nullptr);
    b.AddToGroup(&c);
    // b is checked before c because b lists c: in the other order b would clear c, and nothing
    // would be left to show that a spares it.
    b.SetCheck(1);
    c.SetCheck(1);
    a.SetCheck(1);  // A lists B: B is unchecked, C (not listed by A) stays
    EXPECT_EQ(std::make_tuple(a.GetCheck(), b.GetCheck(), c.GetCheck()), std::make_tuple(1, 0, 1));
    b.SetCheck(1);  // B does not list A: A stays checked, C is unchecked
    EXPECT_EQ(std::make_tuple(a.GetCheck(), b.GetCheck(), c.GetCheck()), std::make_tuple(1, 1, 0));
    // Checking a button already checked changes nothing, not even its peers.
    c.SetState(1);
    b.SetCheck(1);
    EXPECT_EQ(c.GetCheck(), 1);
}

TEST_P(CheckableTest, ClicksSettleTheStateBeforeTheOwnerHearsOfThem) {
    struct Case {
        const char* name;
        std::function<RadioButton*(QWidget*)> make;
        int afterFirst, afterSecond;
    };
    const Case cases[] = {
        {"radio", [](QWidget* p) { return new RadioButton("r", p); }, 1, 1},
        {"check", [](QWidget* p) { return new CheckBox("c", p); }, 1, 0},
        {"segment", [](QWidget* p) { return new SegmentButton("s", p); }, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget parent;
        RadioButton* button = c.make(&parent);
        RadioButton* peer = c.make(&parent);
        button->resize(100, 24);
        button->AddToGroup(peer);
        std::vector<int> seen;
        // The state is read inside the handler, so seen holds what an owner finds when the signal
        // arrives, not what the button settles to later.
        QObject::connect(button, &QAbstractButton::clicked, [&] { seen.push_back(button->GetCheck()); });
        // The peer starts checked so that the first click has something to clear. The second click
        // unchecks the check box but leaves the other two kinds checked.
        peer->SetState(1);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, 12));
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, 12));
        EXPECT_EQ(seen, (std::vector<int>{c.afterFirst, c.afterSecond}));
        EXPECT_EQ(peer->GetCheck(), 0);
    }
}

TEST_P(CheckableTest, SegmentClickClearsAPeerLeftChecked) {
    SegmentButton a("a"), b("b");
    a.resize(80, 30);
    a.AddToGroup(&b);
    a.SetCheck(1);
    b.SetState(1);  // both checked: a's click must still clear b
    // SetCheck on a checked button leaves its peers alone, as the previous group test shows, so a
    // click has to clear them even when its own state does not change.
    QTest::mouseClick(&a, Qt::LeftButton, {}, QPoint(40, 15));
    EXPECT_EQ(a.GetCheck(), 1);
    EXPECT_EQ(b.GetCheck(), 0);
}

TEST_P(CheckableTest, PressThatLeavesTheButtonChangesNothing) {
    QWidget parent;
    parent.resize(300, 100);
    CheckBox box("c", &parent);
    box.setGeometry(0, 0, 100, 24);
    QSignalSpy clicked(&box, &QAbstractButton::clicked);
    QTest::mousePress(&box, Qt::LeftButton, {}, QPoint(8, 12));
    SendLeave(box);
    // The point is relative to the box: (200, 80) lies outside its 100x24 area but still within
    // the parent.
    QTest::mouseRelease(&box, Qt::LeftButton, {}, QPoint(200, 80));
    EXPECT_EQ(box.GetCheck(), 0);
    EXPECT_EQ(clicked.count(), 0);
}

}  // namespace
