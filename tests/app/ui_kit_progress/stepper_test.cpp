/*
 * Checks the control that steps through the pages of a document, and the overlay that dims what
 * lies under it. The stepper is given a page count and a current page, then stepped by calls,
 * mouse or keyboard, and the tests compare page, text, enabled buttons and signal count. Pages
 * count from 0 inside and from 1 in the text. One test places the stepper in a dialog, since what
 * Escape does there depends on the dialog around it. The overlay is judged by its pixels over a
 * white window.
 */
#include <QAbstractButton>
#include <QDialog>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "kit_fixture.h"
#include "ui/kit/DimOverlay.h"
#include "ui/kit/PageStepper.h"

namespace {

using Stepper = PageStepper;

// Palette slots for the background of a button under the pointer and of one held down.
constexpr int kHover = 128;
constexpr int kPressed = 33;

// Which buttons are enabled, first to last.
std::string EnabledButtons(const Stepper& stepper) {
    std::string states;
    // Walks the enum by number, so the result has one digit per button in enum order. On the first
    // page of several it reads "0011": first and previous are off, next and last are on.
    for (int which = Stepper::kFirst; which <= Stepper::kLast; ++which)
        states += stepper.StepButton(static_cast<Stepper::Button>(which))->isEnabled() ? '1' : '0';
    return states;
}

class PageStepperTest : public KitTest {};

// A step that cannot move still emits Stepped once, so a listener must not take the signal as
// proof that the page changed. With no pages the current page stays 0 and the text is empty.
TEST_P(PageStepperTest, StepsClampToTheDocumentAndNotifyEveryTime) {
    struct Case {
        int count, start;
        Stepper::Button press;
        int page;
        const char* text;
        const char* enabled;
    };
    const Case cases[] = {
        {5, 2, Stepper::kFirst, 0, "1", "0011"},
        {5, 2, Stepper::kPrevious, 1, "2", "1111"},
        {5, 1, Stepper::kPrevious, 0, "1", "0011"},
        {5, 0, Stepper::kPrevious, 0, "1", "0011"},  // stays on the first page
        {5, 2, Stepper::kNext, 3, "4", "1111"},
        {5, 3, Stepper::kNext, 4, "5", "1100"},
        {5, 2, Stepper::kLast, 4, "5", "1100"},
        {1, 0, Stepper::kNext, 0, "1", "0000"},  // one page: nowhere to go
        {1, 0, Stepper::kLast, 0, "1", "0000"},
        {0, 0, Stepper::kLast, 0, "", "0000"},  // no pages: never page -1
        {0, 0, Stepper::kNext, 0, "", "0000"},
        {0, 0, Stepper::kPrevious, 0, "", "0000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " pages from " << c.start << " pressing " << c.press);
        Stepper stepper;
        stepper.SetPageCount(c.count);
        stepper.SetCurrentPage(c.start);
        // Attached after the count and the start page are set, so it counts only the step itself.
        QSignalSpy stepped(&stepper, &Stepper::Stepped);
        switch (c.press) {
        case Stepper::kFirst: stepper.First(); break;
        case Stepper::kPrevious: stepper.Previous(); break;
        case Stepper::kNext: stepper.Next(); break;
        case Stepper::kLast: stepper.Last(); break;
        }
        EXPECT_EQ(stepper.CurrentPage(), c.page);
        EXPECT_EQ(stepper.PageText(), c.text);
        EXPECT_EQ(EnabledButtons(stepper), c.enabled);
        EXPECT_EQ(stepped.count(), 1);
    }
}

// With 3 pages the valid values are 0 to 2. Anything else, including 3 itself, is ignored and not
// clamped, and setting a page directly does not emit Stepped, unlike a step.
TEST_P(PageStepperTest, SetCurrentPageTakesOnlyPagesInsideTheCount) {
    Stepper stepper;
    stepper.SetPageCount(3);
    QSignalSpy stepped(&stepper, &Stepper::Stepped);
    stepper.SetCurrentPage(2);
    EXPECT_EQ(stepper.CurrentPage(), 2);
    for (int outside : {3, -1, 99}) {
        stepper.SetCurrentPage(outside);
        EXPECT_EQ(stepper.CurrentPage(), 2);
    }
    EXPECT_EQ(stepper.PageText(), "3");
    EXPECT_EQ(stepped.count(), 0);
}

TEST_P(PageStepperTest, PaintsItsPlateAndButtonStatesFromThePalette) {
    Stepper stepper;
    stepper.SetPageCount(4);
    stepper.SetCurrentPage(1);
    stepper.show();
    EXPECT_EQ(stepper.size(), QSize(Stepper::kWidth, Stepper::kHeight));
    QAbstractButton* next = stepper.StepButton(Stepper::kNext);
    // A point inside the next button but near its left edge, given in the stepper's coordinates
    // because the whole stepper is rendered.
    const QPointF nextCorner = next->geometry().topLeft() + QPointF(4, 12);
    for (double ratio : {1.0, 1.5}) {
        SCOPED_TRACE(ratio);
        const QImage shown = Render(stepper, ratio);
        // The outline runs along the top edge (anti-aliased, so only unlike the plate).
        EXPECT_FALSE(Near(PixelAt(shown, {40, 0}, ratio), SlotColor(theme_slot::kWindowBackground), 6));
        EXPECT_COLOR(PixelAt(shown, {60, 2}, ratio), SlotColor(theme_slot::kWindowBackground));
        EXPECT_COLOR(PixelAt(shown, nextCorner, ratio), SlotColor(theme_slot::kWindowBackground));
    }
    EnterWidget(*next, QPoint(12, 12));
    EXPECT_COLOR(PixelAt(Render(stepper), nextCorner), SlotColor(kHover));
    // If the hover colour were close to the plate's, the check above would pass without any
    // highlight.
    ASSERT_FALSE(Near(SlotColor(kHover), SlotColor(theme_slot::kWindowBackground)));
    // The button is held down while the picture is taken. Only the release completes the click and
    // moves from page 1 to 2.
    QTest::mousePress(next, Qt::LeftButton, {}, QPoint(12, 12));
    EXPECT_COLOR(PixelAt(Render(stepper), nextCorner), SlotColor(kPressed));
    QTest::mouseRelease(next, Qt::LeftButton, {}, QPoint(12, 12));
    EXPECT_EQ(stepper.CurrentPage(), 2);
    // After the release the pointer is still over the button, so it has to leave before the plain
    // plate can show again.
    LeaveWidget(*next);
    EXPECT_COLOR(PixelAt(Render(stepper), nextCorner), SlotColor(theme_slot::kWindowBackground));
}

// Escape from a button of the stepper is the dialog's: it closes it, as from any other control.
TEST_P(PageStepperTest, KeyboardReachesEveryEnabledButtonAndEscapeClosesTheDialog) {
    QDialog dialog;
    // The dialog owns the stepper and its layout and deletes both at the end of the test.
    auto* stepper = new Stepper(&dialog);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(stepper);
    stepper->SetPageCount(3);
    stepper->SetCurrentPage(1);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QSignalSpy stepped(stepper, &Stepper::Stepped);

    struct Case {
        Stepper::Button focus;
        Qt::Key key;
        int page;
    };
    // The cases run one after another on the same stepper, from page 1 to 2, 0, 2 and back to 1.
    // Their order matters: each must leave the button of the next one enabled, since next is off
    // on the last page and first is off on page 0.
    const Case cases[] = {
        {Stepper::kNext, Qt::Key_Space, 2},
        {Stepper::kFirst, Qt::Key_Space, 0},
        {Stepper::kLast, Qt::Key_Space, 2},
        {Stepper::kPrevious, Qt::Key_Space, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focus);
        QAbstractButton* button = stepper->StepButton(c.focus);
        ASSERT_TRUE(button->isEnabled());
        button->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(button->hasFocus());
        QTest::keyClick(button, c.key);
        EXPECT_EQ(stepper->CurrentPage(), c.page);
    }
    // Each of the four key presses made exactly one step.
    EXPECT_EQ(stepped.count(), 4);

    // Tab moves between the buttons.
    stepper->StepButton(Stepper::kFirst)->setFocus(Qt::TabFocusReason);
    // The stepper is back on page 1 of 3, where all four buttons are enabled, so Tab goes from the
    // first button to its direct neighbour.
    QTest::keyClick(stepper->StepButton(Stepper::kFirst), Qt::Key_Tab);
    EXPECT_TRUE(stepper->StepButton(Stepper::kPrevious)->hasFocus());

    // The focused button must let Escape through to the dialog, which then closes as rejected.
    QTest::keyClick(stepper->StepButton(Stepper::kPrevious), Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

INSTANTIATE_TEST_SUITE_P(LightAndDark, PageStepperTest, testing::Bool());

TEST(DimOverlayTest, VeilsWhatLiesUnderItWithoutACompositor) {
    EnsureKitApplication();
    QWidget window;
    window.resize(120, 80);
    window.setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, Qt::white);
    window.setPalette(palette);
    auto* veil = new DimOverlay(&window);
    // Covers only the left half, leaving the right half as an untouched reference.
    veil->setGeometry(0, 0, 60, 80);
    window.show();
    for (double ratio : {1.0, 1.5}) {
        const QImage shown = Render(window, ratio);
        // Black at the veil's alpha over white, with 127 added so that the division rounds to
        // nearest. An alpha of 100 would give (25500 + 127) / 255 = 100 and an expected grey of
        // 155.
        const int expected = 255 - (255 * DimOverlay::kVeilAlpha + 127) / 255;
        EXPECT_TRUE(Near(PixelAt(shown, {30, 40}, ratio), qRgb(expected, expected, expected)))
            << Hex(PixelAt(shown, {30, 40}, ratio));
        EXPECT_EQ(PixelAt(shown, {90, 40}, ratio), 0xFFFFFFFFu);
    }
    // The veil has to be a plain child widget, painted together with its parent, for it to appear
    // in the parent's rendering.
    EXPECT_FALSE(veil->isWindow());
}

}  // namespace
