/*
 * Exercises a spin edit as a painted widget, a stepped number and a small text editor. The
 * fixture's widget has step buttons, and the typing cases build their own edits without them.
 * Typed text may be out of range for a while; Return commits it, bringing it within the range and
 * adding the unit. Tests of the keyboard focus first wait for the window to become active, because
 * focus takes effect only there.
 */
#include <QSignalSpy>
#include <QTest>

#include <functional>

#include "kit_fixture.h"
#include "ui/kit/SpinEdit.h"

namespace {

// Palette slots for Slot(): one border per state, and a fill for the active and the inactive
// widget.
constexpr int kBorderNormal = 102;
constexpr int kBorderHover = 103;
constexpr int kBorderFocused = 104;
constexpr int kBorderDisabled = 105;
constexpr int kFill = 106;
constexpr int kFillDisabled = 107;

class SpinEditTest : public KitThemeTest {
protected:
    void SetUp() override {
        KitThemeTest::SetUp();
        // With true the edit has step buttons; the plain edits below pass false.
        spin = std::make_unique<SpinEdit>(true);
        spin->resize(80, 28);
        spin->show();
    }
    void TearDown() override {
        spin.reset();
        KitThemeTest::TearDown();
    }

    // Sends the enter event straight to the widget, so hovering does not depend on where the real
    // pointer is.
    void Enter() {
        QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
        QCoreApplication::sendEvent(spin.get(), &enter);
    }

    std::unique_ptr<SpinEdit> spin;
};

TEST_P(SpinEditTest, TextAreaAndButtonsFollowTheWidgetSize) {
    EXPECT_EQ(spin->TextRect(), QRect(QPoint(4, 4), QPoint(61, 23)));
    // Corners are inclusive: the up button covers rows 6 to 13 and the down button 15 to 21, with
    // row 14 free between them.
    EXPECT_EQ(spin->UpButtonRect(), QRect(QPoint(63, 6), QPoint(71, 13)));
    EXPECT_EQ(spin->DownButtonRect(), QRect(QPoint(63, 15), QPoint(71, 21)));

    SpinEdit plain(false);
    plain.resize(80, 28);
    plain.show();
    // Without buttons the text area runs 14 pixels further, from column 61 to 75, leaving the same
    // 4 pixel margin as on the left.
    EXPECT_EQ(plain.TextRect(), QRect(QPoint(4, 4), QPoint(75, 23)));
}

TEST_P(SpinEditTest, FillAndBorderComeFromThePaletteInEveryState) {
    // At ratio 2 the one-pixel outline covers the first device pixel whole.
    auto border = [&] { return Pixel(Render(*spin, 2.0), 0, 14); };
    EXPECT_COLOR_NEAR(border(), Slot(kBorderNormal));
    Enter();
    EXPECT_TRUE(spin->IsHovered());
    EXPECT_COLOR_NEAR(border(), Slot(kBorderHover));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(spin.get(), &leave);
    EXPECT_COLOR_NEAR(border(), Slot(kBorderNormal));

    for (double ratio : {1.0, 1.5, 2.0})
        EXPECT_COLOR_NEAR(Pixel(Render(*spin, ratio), 20, 14), Slot(kFill)) << ratio;

    spin->SetActive(false);
    EXPECT_COLOR_NEAR(border(), Slot(kBorderDisabled));
    EXPECT_COLOR_NEAR(Pixel(Render(*spin, 1.5), 20, 14), Slot(kFillDisabled));
    // An inactive edit ignores the enter event and does not become hovered.
    Enter();
    EXPECT_FALSE(spin->IsHovered());
}

TEST_P(SpinEditTest, KeyboardFocusShowsTheFocusedBorderAndACaret) {
    spin->SetIntValue(42);
    spin->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(spin.get()));
    spin->setFocus(Qt::TabFocusReason);
    // Focus puts the caret behind the last of the two digits; without focus the position is -1.
    EXPECT_EQ(spin->CaretPosition(), 2);
    EXPECT_COLOR_NEAR(Pixel(Render(*spin, 2.0), 0, 14), Slot(kBorderFocused));
    spin->clearFocus();
    EXPECT_EQ(spin->CaretPosition(), -1);
}

TEST_P(SpinEditTest, ButtonsStepOnlyWhenPressAndReleaseHitTheSameButton) {
    spin->SetRange(0, 100);
    spin->SetUnit("%");
    spin->SetIntValue(5);
    // Created after the starting value was set, so only steps made through the buttons are
    // counted.
    QSignalSpy changed(spin.get(), &SpinEdit::Changed);
    const QPoint up = spin->UpButtonRect().center();
    const QPoint down = spin->DownButtonRect().center();
    QTest::mouseClick(spin.get(), Qt::LeftButton, {}, up);
    EXPECT_EQ(spin->ShownText(), "6%");
    QTest::mousePress(spin.get(), Qt::LeftButton, {}, up);
    // The press was on the up button and the release on the down button, so neither steps and the
    // count stays at 1.
    QTest::mouseRelease(spin.get(), Qt::LeftButton, {}, down);
    EXPECT_EQ(spin->ShownText(), "6%");
    EXPECT_EQ(changed.count(), 1);

    spin->SetIntValue(0);
    // At the minimum the down button leaves the value at 0.
    QTest::mouseClick(spin.get(), Qt::LeftButton, {}, down);
    EXPECT_EQ(spin->ShownText(), "0%");

    MoveMouse(spin.get(), up);
    EXPECT_EQ(spin->HotButton(), SpinEdit::kUpButton);
    EXPECT_COLOR_NEAR(Pixel(Render(*spin, 1.0), up.x(), up.y() + 3), Slot(kBorderNormal));
}

TEST_P(SpinEditTest, SettersFormatAndRefuseOutOfRangeValues) {
    spin->SetUnit("%");
    spin->SetRange(0, 100);
    spin->SetValue(2.0f);
    EXPECT_EQ(spin->ShownText(), "2%");
    spin->SetValue(2.5f);
    EXPECT_EQ(spin->ShownText(), "2.5%");
    EXPECT_FLOAT_EQ(spin->GetValue(), 2.5f);
    // The setters drop a value outside 0 to 100 and do not clamp it, so 2.5 stays. This differs
    // from typed text, which is brought into the range on commit.
    spin->SetValue(101.0f);
    spin->SetIntValue(-1);
    EXPECT_EQ(spin->ShownText(), "2.5%");

    spin->SetDecimal(true);
    spin->SetValue(0.9f);
    // In decimal mode a click steps by 0.1: 0.9 becomes 1, shown without a fraction.
    QTest::mouseClick(spin.get(), Qt::LeftButton, {}, spin->UpButtonRect().center());
    EXPECT_EQ(spin->ShownText(), "1%");
}

// One case of typing: the start, the keys and the text after Enter commits the edit.
struct KeyCase {
    const char* what;
    int minimum, maximum;
    const char* unit;
    bool digitsOnly;
    const char* start;
    // A Qt::Key stands for a control key and a char for typed text, and the two go to different
    // keyClick overloads.
    std::vector<std::variant<Qt::Key, char>> keys;
    const char* expected;
};

TEST_P(SpinEditTest, KeyCases) {
    // A traced case: Home puts the caret at 0 in "12", four Rights stop at 2, and '9' gives "129".
    // With a minimum of 10, typing '1' and '5' passes through 1 and ends as 15, while a lone '5'
    // becomes 10 on commit.
    const std::vector<KeyCase> cases = {
        {"Up steps the value and inserts nothing", 0, 100, "", true, "5", {Qt::Key_Up}, "6"},
        {"Down steps, Left and Right only move",
         0,
         100,
         "",
         false,
         "5",
         {Qt::Key_Down, Qt::Key_Left, Qt::Key_Right},
         "4"},
        {"Down at the minimum stays", 0, 100, "%", true, "0", {Qt::Key_Down}, "0%"},
        {"a first digit below the minimum is accepted while typing", 10, 100, "", true, "", {'1', '5'}, "15"},
        {"a value below the minimum is raised on commit", 10, 100, "", true, "", {'5'}, "10"},
        {"a value above the maximum is lowered on commit", 0, 100, "%", true, "100", {'5'}, "100%"},
        {"digits-only refuses letters", 0, 100, "", true, "7", {'a', '&'}, "7"},
        {"free text keeps lower case", 0, 100, "", false, "", {'a', 'b', '&'}, "ab&"},
        {"Home then Backspace deletes nothing", 0, 100, "", false, "12", {Qt::Key_Home, Qt::Key_Backspace}, "12"},
        {"Backspace deletes before the caret", 0, 100, "", false, "12", {Qt::Key_Backspace}, "1"},
        {"Delete at the end deletes nothing", 0, 100, "", false, "12", {Qt::Key_Delete}, "12"},
        {"Home then Delete deletes the first", 0, 100, "", false, "12", {Qt::Key_Home, Qt::Key_Delete}, "2"},
        {"typing inserts at the caret", 0, 100, "", false, "12", {Qt::Key_Left, '5'}, "152"},
        {"Right stops at the end",
         0,
         100,
         "",
         false,
         "12",
         {Qt::Key_Home, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, '9'},
         "129"},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new edit for each case, so caret, text and range start fresh.
        SpinEdit edit(false);
        edit.resize(80, 28);
        edit.SetRange(c.minimum, c.maximum);
        edit.SetUnit(c.unit);
        edit.SetDigitsOnly(c.digitsOnly);
        edit.SetText(c.start);
        edit.show();
        edit.activateWindow();
        // Without an active window the edit would not get the focus, and the case would fail for a
        // reason unrelated to the keys.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&edit));
        edit.setFocus(Qt::TabFocusReason);
        for (const auto& key : c.keys) {
            if (std::holds_alternative<char>(key))
                QTest::keyClick(&edit, std::get<char>(key));
            else
                QTest::keyClick(&edit, std::get<Qt::Key>(key));
        }
        // Return commits the edit, which is when limits and unit are applied: "0" with the unit %
        // ends as "0%".
        QTest::keyClick(&edit, Qt::Key_Return);
        EXPECT_EQ(edit.ShownText(), QString(c.expected));
    }
}

TEST_P(SpinEditTest, TabAndEscapeAreLeftToTheDialog) {
    QWidget dialog;
    auto* first = new SpinEdit(false, &dialog);
    auto* second = new SpinEdit(false, &dialog);
    second->move(0, 40);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    first->setFocus(Qt::TabFocusReason);
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_TRUE(second->hasFocus());
    // Built by hand so that its accepted flag can be read after delivery. It stays ignored only if
    // the edit does not take Escape and the plain QWidget parent does not either.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(second, &escape);
    EXPECT_FALSE(escape.isAccepted());
}

TEST_P(SpinEditTest, DraggingSelectsAndTypingReplacesTheSelection) {
    spin->SetText("1234");
    const QRect text = spin->TextRect();
    QTest::mousePress(spin.get(), Qt::LeftButton, {}, QPoint(text.left() + 1, text.center().y()));
    EXPECT_EQ(spin->CaretPosition(), 0);
    // The move reports no pressed button, so the drag has to rest on what the edit remembers from
    // the press.
    MoveMouse(spin.get(), QPoint(text.right() - 2, text.center().y()));
    QTest::mouseRelease(spin.get(), Qt::LeftButton, {}, QPoint(text.right() - 2, text.center().y()));
    // This is the end the drag arrived at, behind all four characters, and not the 0 where it
    // began.
    EXPECT_EQ(spin->SelectionAnchor(), 4);
    EXPECT_COLOR_NEAR(Pixel(Render(*spin, 1.0), text.left() + 3, text.top() + 2), Slot(109));
    // All of "1234" is selected, so the typed digit replaces it.
    QTest::keyClick(spin.get(), '7');
    EXPECT_EQ(spin->ShownText(), "7");
}

// testing::Bool() gives false and true, which ModeName turns into the Light and Dark suffixes of
// the test names.
INSTANTIATE_TEST_SUITE_P(Modes, SpinEditTest, testing::Bool(), ModeName);

}  // namespace
