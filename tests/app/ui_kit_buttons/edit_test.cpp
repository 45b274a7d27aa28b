/*
 * Checks how SkinnedEdit and SkinnedLineEdit choose frame, background, text and placeholder
 * colours from focus, hover, enabled state and content. Tests that depend on focus put two edits
 * in a FocusWindow and pass the focus between them, so the edit under test can lose it to a real
 * sibling. Flat areas are compared at one pixel; text is judged by StrongestInk, which uses
 * Distance to find the pixel farthest from the background. The last test sends keys to a line edit
 * and watches whether they reach its parent.
 */
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

#include "kit_test.h"
#include "base/resources/StringTable.h"
#include "ui/kit/ButtonThemeSlots.h"
#include "ui/kit/SkinnedEdit.h"
#include "ui/kit/SkinnedLineEdit.h"

namespace {

using EditTest = KitModeTest;
KIT_INSTANTIATE_MODES(EditTest);

// A shown, active window so that focus is real.
struct FocusWindow {
    // Declare the host before the edits placed in it. Locals are destroyed in reverse order, so
    // the edits detach first and the window does not try to delete stack objects as its children.
    QWidget window;
    FocusWindow() {
        window.resize(300, 120);
        window.show();
        window.activateWindow();
        // An ASSERT would need to return from the function, which a constructor does not allow, so
        // a window that fails to activate is reported and the test goes on.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

// How far a painted pixel lies from a colour, the largest channel difference.
int Distance(QRgb a, uint32_t b) {
    int most = 0;
    // Alpha is left out. The casts to int keep a smaller channel minus a larger one from wrapping:
    // 0xFF102030 against 0xFF183010 differs by 8, 16 and 32, giving 32.
    for (int shift : {16, 8, 0})
        most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return most;
}

// The painted pixel of the inner area that stands out most from the background.
QRgb StrongestInk(const QImage& painted, const QRect& logical, uint32_t background) {
    const QImage area = Region(painted, logical);
    // Starting from the background means an area without ink returns the background itself.
    // Antialiased edges blend towards it, so the farthest pixel is the closest to the true text
    // colour.
    QRgb strongest = background;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            if (Distance(area.pixel(x, y), background) > Distance(strongest, background))
                strongest = area.pixel(x, y);
    return strongest;
}

TEST_P(EditTest, FrameFollowsHoverFocusAndState) {
    FocusWindow host;
    SkinnedEdit edit(&host.window);
    SkinnedEdit other(&host.window);
    edit.setGeometry(10, 10, 160, 28);
    other.setGeometry(10, 50, 160, 28);
    edit.show();
    other.show();
    // Focus is parked on the sibling so that the first samples show the edit without it.
    other.setFocus();
    const QPoint frame(0, 14);
    EXPECT_TRUE(SameColor(Sample(edit, frame), ThemeColor(button_slot::kEditFrame)));
    SendEnter(edit);
    EXPECT_TRUE(edit.IsHot());
    EXPECT_TRUE(SameColor(Sample(edit, frame), ThemeColor(button_slot::kEditFrameHot)));
    // The edit is still hot at this point, so the focused colour has to win over the hover colour.
    edit.setFocus();
    EXPECT_TRUE(SameColor(Sample(edit, frame), ThemeColor(button_slot::kEditFrameFocused)));
    other.setFocus();
    SendLeave(edit);
    EXPECT_TRUE(SameColor(Sample(edit, frame), ThemeColor(button_slot::kEditFrame)));
    edit.setEnabled(false);
    EXPECT_TRUE(SameColor(Sample(edit, frame), ThemeColor(button_slot::kEditFrameDisabled)));
    // With the frame off, the same edge pixel shows the disabled background, since the edit is
    // still disabled.
    edit.SetEdgeFrame(false);
    EXPECT_TRUE(SameColor(Sample(edit, frame), ThemeColor(theme_slot::kControlBackgroundDisabled)));
}

TEST_P(EditTest, BackgroundByStateAndOwnColours) {
    SkinnedEdit edit;
    edit.resize(160, 28);
    const QPoint inner(150, 14);
    EXPECT_TRUE(SameColor(Sample(edit, inner), ThemeColor(theme_slot::kControlBackground)));
    edit.setReadOnly(true);
    EXPECT_TRUE(SameColor(Sample(edit, inner), ThemeColor(button_slot::kReadOnlyBackground)));
    edit.setReadOnly(false);
    edit.setEnabled(false);
    EXPECT_TRUE(SameColor(Sample(edit, inner), ThemeColor(theme_slot::kControlBackgroundDisabled)));
    // The first colour is for the enabled edit and the second for the disabled one. The edit is
    // disabled now, so the second shows first.
    edit.SetOwnBackgrounds(0xFFFFFFFF, 0xFFABCDEF);
    EXPECT_TRUE(SameColor(Sample(edit, inner), 0xFFABCDEF));
    edit.setEnabled(true);
    EXPECT_TRUE(SameColor(Sample(edit, inner), 0xFFFFFFFF));
}

TEST_P(EditTest, PlaceholderShowsOnlyWhileUnfocusedAndBlank) {
    FocusWindow host;
    SkinnedEdit edit(&host.window);
    SkinnedEdit other(&host.window);
    edit.setGeometry(10, 10, 200, 30);
    edit.SetPlaceholder("Search");
    edit.show();
    other.show();
    other.setFocus();
    // The inset keeps the frame out of the search, where it could pass for the strongest ink.
    const QRect inner(4, 4, 190, 22);
    const uint32_t background = ThemeColor(theme_slot::kControlBackground);
    EXPECT_TRUE(edit.ShowsPlaceholder());
    // Thin strokes may not reach the full text colour, so up to 47 per channel is accepted instead
    // of an exact match.
    EXPECT_LT(Distance(StrongestInk(Paint(edit), inner, background), ThemeColor(theme_slot::kPlaceholderText)), 48);
    edit.setText("   ");
    EXPECT_TRUE(edit.ShowsPlaceholder());
    // The text is still three spaces, so focus alone hides the placeholder here.
    edit.setFocus();
    EXPECT_FALSE(edit.ShowsPlaceholder());
    edit.setText("");
    // Focused and empty: only the caret, no placeholder ink beyond the first few pixels.
    EXPECT_TRUE(SameColor(StrongestInk(Paint(edit), QRect(12, 4, 180, 22), background), background));
    other.setFocus();
    edit.setText("words");
    EXPECT_FALSE(edit.ShowsPlaceholder());
    EXPECT_LT(Distance(StrongestInk(Paint(edit), inner, background), ThemeColor(theme_slot::kControlText)), 48);
}

TEST_P(EditTest, UnderlineFrameMarksOnlyTheBottomEdge) {
    FocusWindow host;
    SkinnedEdit edit(&host.window);
    SkinnedEdit other(&host.window);
    edit.setGeometry(10, 10, 160, 28);
    edit.show();
    other.show();
    other.setFocus();
    edit.SetUnderlineFrame(true, false);
    const uint32_t background = ThemeColor(theme_slot::kControlBackground);
    EXPECT_TRUE(SameColor(Sample(edit, {0, 14}), background));
    EXPECT_TRUE(SameColor(Sample(edit, {80, 27}), SkinnedEdit::kUnderline));
    edit.setFocus();
    EXPECT_TRUE(SameColor(Sample(edit, {80, 27}), SkinnedEdit::kUnderlineFocused));
    other.setFocus();
    // With the second flag set, the unfocused edit has no underline. Focus is moved away first
    // because the focused underline was just sampled at this same pixel.
    edit.SetUnderlineFrame(true, true);
    EXPECT_TRUE(SameColor(Sample(edit, {80, 27}), background));
}

TEST_P(EditTest, LineEditPlaceholderAndColours) {
    SkinnedLineEdit edit;
    edit.resize(200, 28);
    edit.SetPlaceholderId(strings::kEditMenu);
    EXPECT_TRUE(edit.ShowsPlaceholder());
    EXPECT_EQ(edit.TextColor(), QColor::fromRgba(ThemeColor(button_slot::kMutedText)));
    EXPECT_TRUE(SameColor(Sample(edit, {190, 14}), ThemeColor(theme_slot::kControlBackground)));
    // Text equal to the placeholder is shown in the placeholder's colours.
    edit.setText(ResourceString(strings::kEditMenu));
    EXPECT_TRUE(edit.ShowsPlaceholder());
    edit.setText("ask");
    EXPECT_EQ(edit.TextColor(), QColor::fromRgba(ThemeColor(theme_slot::kDialogTitle)));
    // Plain colours replace the theme for both text and background, so the expected values are the
    // same fixed ones in each mode.
    edit.SetPlainColors(true);
    EXPECT_EQ(edit.TextColor(), QColor::fromRgba(SkinnedLineEdit::kPlainText));
    EXPECT_TRUE(SameColor(Sample(edit, {190, 14}), 0xFFFFFFFF));
}

// Records the keys that reach it.
class KeyRecorder : public QWidget {
public:
    std::vector<int> keys;

protected:
    // Qt passes a key event that a child ignores on to its parent, so a Return the edit does not
    // consume would be recorded here.
    void keyPressEvent(QKeyEvent* event) override { keys.push_back(event->key()); }
};

TEST_P(EditTest, EnterInALineEditGoesToItsOwnerOnly) {
    KeyRecorder parent;
    SkinnedLineEdit edit(&parent);
    QSignalSpy returned(&edit, &QLineEdit::returnPressed);
    edit.setText("rotate");
    // Qt::Key_Return is the main key and Qt::Key_Enter the one on the keypad; both must emit
    // returnPressed.
    QTest::keyClick(&edit, Qt::Key_Return);
    QTest::keyClick(&edit, Qt::Key_Enter);
    EXPECT_EQ(returned.count(), 2);
    EXPECT_EQ(edit.text(), "rotate");
    EXPECT_TRUE(parent.keys.empty());
}

}  // namespace
