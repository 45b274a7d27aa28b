/*
 * Checks a progress bar and the progress window built around it. The bar's arithmetic is tested on
 * its own first, then as painted pixels, which are compared with palette entries at several device
 * pixel ratios. The window tests start from a red owner window with a focused line edit, so that
 * placement, the pixels showing through, modality and the return of focus can all be observed
 * against it. Position changes go in through the window, which passes them on to its bar and
 * title, and a cancel comes back as a signal and as a flag that lasts.
 */
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "kit_fixture.h"
#include "ui/kit/ProgressBar.h"
#include "ui/kit/ProgressLabel.h"
#include "ui/kit/ProgressWindow.h"

namespace {

// Palette slots handed to SlotColor. Expected colours are looked up rather than written out, so
// the same checks serve both parameter values of the suites.
constexpr int kWindowBackground = 31;
constexpr int kProgressBackground = 522;
constexpr int kTrack = 523;
constexpr int kFilled = 524;
constexpr int kCancelHot = 23;

// The filled part is the width times the done share, but at least as wide as the bar is high, so
// that its round ends fit. One step of three on 90 pixels gives 90 * 1 / 3 = 30 and 33 %. One of a
// hundred on 200 pixels would be 2 pixels and is raised to the height of 30. An empty range has no
// share to compute and gives the bare circle and 0 %.
TEST(ProgressBarMathTest, FilledWidthAndPercent) {
    struct Case {
        int lower, upper, position, width, height, filled, percent;
    };
    const Case cases[] = {
        {0, 0, 0, 200, 14, 14, 0},                                         // nothing to do: a circle, 0 %
        {5, 5, 5, 200, 14, 14, 0},                                         // empty range away from zero
        {0, 100, 0, 200, 14, 14, 0},                                       // start: a circle at the left end
        {0, 100, 50, 200, 14, 100, 50},                                    // half way
        {0, 100, 100, 200, 14, 200, 100}, {10, 20, 15, 200, 14, 100, 50},  // measured from the lower bound
        {0, 3, 1, 90, 10, 30, 33},                                         // truncated
        {0, 100, 1, 200, 30, 30, 1},                                       // never narrower than high
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lower << ".." << c.upper << " at " << c.position);
        EXPECT_EQ(ProgressBar::FilledWidth(c.lower, c.upper, c.position, c.width, c.height), c.filled);
        EXPECT_EQ(ProgressBar::PercentOf(c.lower, c.upper, c.position), c.percent);
    }
}

class ProgressBarTest : public KitTest {};

// At 75 of 100 the fill ends at x = 150 of 200, so 140 must still be filled and 170 must already
// be track. The sample points stay in logical units for every ratio, while the image itself grows
// with the ratio.
TEST_P(ProgressBarTest, PaintsTrackAndFilledPartFromThePaletteAtAnyRatio) {
    ProgressBar bar;
    bar.resize(200, 14);
    bar.SetRange32(0, 100);
    bar.SetPos(75);
    for (double ratio : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(ratio);
        const QImage shown = Render(bar, ratio);
        EXPECT_EQ(shown.size(), QSize(200, 14) * ratio);
        EXPECT_COLOR(PixelAt(shown, {50, 7}, ratio), SlotColor(kFilled));
        EXPECT_COLOR(PixelAt(shown, {140, 7}, ratio), SlotColor(kFilled));
        EXPECT_COLOR(PixelAt(shown, {170, 7}, ratio), SlotColor(kTrack));
        // The rounded ends leave the bar's own background in the corners.
        EXPECT_COLOR(PixelAt(shown, {0, 0}, ratio), SlotColor(kProgressBackground));
    }
}

TEST_P(ProgressBarTest, EmptyRangeShowsACircleAtTheStart) {
    ProgressBar bar;
    bar.resize(200, 14);
    bar.SetRange32(0, 0);
    bar.SetPos(0);
    const QImage shown = Render(bar);
    // The fill is as wide as the bar is high, 14 pixels, which puts the centre of the circle at
    // (7, 7).
    EXPECT_COLOR(PixelAt(shown, {7, 7}), SlotColor(kFilled));
    EXPECT_COLOR(PixelAt(shown, {100, 7}), SlotColor(kTrack));
}

// One step outside either end of 0..10 drops track, fill and rounded background alike. The point
// (7, 7) is where even the smallest fill would show, and the other two are opposite corners.
TEST_P(ProgressBarTest, PositionOutsideTheRangeIsAPlainRectangle) {
    ProgressBar bar;
    bar.resize(200, 14);
    bar.SetRange32(0, 10);
    for (int position : {-1, 11}) {
        bar.SetPos(position);
        const QImage shown = Render(bar);
        for (QPoint at : {QPoint(0, 0), QPoint(7, 7), QPoint(199, 13)})
            EXPECT_COLOR(PixelAt(shown, at), SlotColor(kWindowBackground));
    }
}

INSTANTIATE_TEST_SUITE_P(LightAndDark, ProgressBarTest, testing::Bool());

// A progress window over an owner window that shows a plain colour.
class ProgressWindowTest : public KitTest {
protected:
    // The base fixture is set up first, before any widget is made. A failed ASSERT in here keeps
    // the test body from running, so the tests can rely on an active owner with the focus in its
    // field.
    void SetUp() override {
        KitTest::SetUp();
        owner = std::make_unique<QWidget>();
        owner->setGeometry(100, 100, 800, 600);
        owner->setAutoFillBackground(true);
        QPalette palette;
        // A strong red, far from grey, lets a test recognise the owner's pixels under the progress
        // window.
        palette.setColor(QPalette::Window, QColor(0xC0, 0x20, 0x20));
        owner->setPalette(palette);
        field = new QLineEdit(owner.get());
        owner->show();
        owner->activateWindow();
        // QApplication::focusWidget() reports a widget only in the active window, so activation
        // has to be complete before the focus is set and checked.
        ASSERT_TRUE(QTest::qWaitForWindowActive(owner.get()));
        field->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), field);
    }
    void TearDown() override {
        // The owner goes before the base fixture is torn down, and takes the line edit with it as
        // its child.
        owner.reset();
        KitTest::TearDown();
    }

    std::unique_ptr<QWidget> owner;
    // Owned by the owner widget, so it must not be used once owner has been reset.
    QLineEdit* field = nullptr;
};

TEST_P(ProgressWindowTest, SitsAtTheOwnersBottomRightWithItsPartsLaidOut) {
    ProgressWindow progress(owner.get(), "Saving");
    ASSERT_TRUE(progress.IsCreated());
    EXPECT_TRUE(progress.isVisible());
    EXPECT_TRUE(progress.isWindow());
    // Measured against the frame, which includes the owner's title bar and borders. QRect::right()
    // and bottom() name the last pixel inside, hence the + 1 on both sides when edges are
    // compared.
    const QRect area = owner->frameGeometry();
    EXPECT_EQ(progress.geometry().right() + 1, area.right() + 1 - 40);
    EXPECT_EQ(progress.geometry().bottom() + 1, area.bottom() + 1 - 45);
    EXPECT_EQ(progress.width(), ProgressWindow::kMinimumWidth);

    const QRect bar = progress.Bar()->geometry();
    const QRect label = progress.Label()->geometry();
    const QRect cancel = progress.CancelRect();
    EXPECT_EQ(bar.left(), 18);
    EXPECT_EQ(bar.right() + 1, progress.width() - 18);
    // The bar takes its height from the cancel control: one 24 pixels high would give a bar of 24
    // / 2 + 2 = 14.
    EXPECT_EQ(bar.height(), cancel.height() / 2 + 2);
    EXPECT_GT(bar.top(), label.bottom());
    EXPECT_EQ(label.topLeft(), QPoint(18, 18));
    EXPECT_EQ(cancel.right() + 1, progress.width() - 9);
    EXPECT_EQ(cancel.top(), 9);
    EXPECT_LE(bar.bottom() + 1, progress.height() - 6);
    EXPECT_TRUE(progress.Bar()->ShowsPercent());
}

TEST_P(ProgressWindowTest, PaintsThePlateOverTheOwnersPixels) {
    ProgressWindow progress(owner.get(), "Saving");
    const QImage shown = Render(progress);
    // Inside the rounded plate, clear of label and bar.
    EXPECT_COLOR(PixelAt(shown, {12, progress.height() - 10.0}), SlotColor(kProgressBackground));
    // The corner outside the plate shows the owner's red under a faint shadow.
    const QColor corner = QColor::fromRgb(PixelAt(shown, {0, 0}));
    // The owner's red is 192 and its green 32, a difference of 160. A black shadow shrinks that
    // difference in step with its opacity, so more than 80 remains as long as the shadow covers
    // less than half.
    EXPECT_GT(corner.red(), corner.green() + 80);
}

TEST_P(ProgressWindowTest, CancelControlLightsUnderThePointer) {
    ProgressWindow progress(owner.get(), "Saving");
    const QRect cancel = progress.CancelRect();
    // The pointer goes to the centre, but the colour is read three pixels in from the left edge,
    // so the highlight has to reach out that far.
    const QPointF edge(cancel.left() + 3, cancel.center().y());
    EXPECT_COLOR(PixelAt(Render(progress), edge), SlotColor(kProgressBackground));
    MoveMouse(progress, cancel.center());
    EXPECT_COLOR(PixelAt(Render(progress), edge), SlotColor(kCancelHot));
    // This point is still inside the window but off the control, so the highlight must go out
    // without the pointer leaving the window.
    MoveMouse(progress, QPoint(20, progress.height() - 10));
    EXPECT_COLOR(PixelAt(Render(progress), edge), SlotColor(kProgressBackground));
}

// The bar holds the raw position and not the percentage: at 100 of 200 the title says 50 % while
// the bar stands at 100. Position 2 gives the same whole percent as position 1, so the bar is left
// at 1.
TEST_P(ProgressWindowTest, BarMovesOnlyWhenTheWholePercentChanges) {
    ProgressWindow progress(owner.get(), "Saving");
    progress.SetRange(0, 200, 1);
    progress.SetPos(1);  // 0.5 % rounds to 1 %
    EXPECT_EQ(progress.LastPercent(), 1);
    EXPECT_EQ(progress.windowTitle(), "Saving [1%]");
    EXPECT_EQ(progress.Bar()->GetPos(), 1);
    progress.SetPos(2);  // still 1 %
    EXPECT_EQ(progress.Bar()->GetPos(), 1);
    progress.SetPos(100);
    EXPECT_EQ(progress.windowTitle(), "Saving [50%]");
    EXPECT_EQ(progress.Bar()->GetPos(), 100);
}

TEST_P(ProgressWindowTest, NothingToDoShowsZeroPercentAndNeverMovesTheBar) {
    ProgressWindow progress(owner.get(), "Saving");
    // An empty range offers nothing to divide by. Positions beyond it must neither count as
    // progress nor reach the bar.
    progress.SetRange(0, 0, 1);
    for (int position : {0, 1, 5}) {
        EXPECT_EQ(progress.SetPos(position), 0);
        EXPECT_EQ(progress.LastPercent(), 0);
        EXPECT_EQ(progress.Bar()->GetPos(), 0);
    }
    // The bar is rendered alone, so the points are in its own coordinates: half its height in from
    // the left is the centre of the circle, and three quarters along is track.
    const QImage bar = Render(*progress.Bar());
    EXPECT_COLOR(PixelAt(bar, {bar.height() / 2.0, bar.height() / 2.0}), SlotColor(kFilled));
    EXPECT_COLOR(PixelAt(bar, {bar.width() * 0.75, 2}), SlotColor(kTrack));
}

TEST_P(ProgressWindowTest, ClickOnCancelHidesAndTellsTheOwner) {
    ProgressWindow progress(owner.get(), "Saving");
    QSignalSpy cancelled(&progress, &ProgressWindow::Cancelled);
    // A click elsewhere in the window comes first, to show that only the cancel area cancels.
    QTest::mouseClick(&progress, Qt::LeftButton, {}, QPoint(20, progress.height() - 10));
    EXPECT_FALSE(progress.IsCancelled());
    QTest::mouseClick(&progress, Qt::LeftButton, {}, progress.CancelRect().center());
    EXPECT_TRUE(progress.IsCancelled());
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_FALSE(progress.isVisible());
    // A later step shows the window again; the work loop still sees the cancel.
    progress.SetPos(3);
    EXPECT_TRUE(progress.isVisible());
    EXPECT_TRUE(progress.IsCancelled());
}

TEST_P(ProgressWindowTest, EscapeCancelsOnlyWhilePumpingWithEscapeAllowed) {
    struct Case {
        bool pumping, allowEscape, cancels;
    };
    // Escape needs both conditions. Each of the first two cases leaves one out and the third meets
    // both; every case gets a new window, because a cancel sticks.
    for (const Case c : {Case{false, true, false}, Case{true, false, false}, Case{true, true, true}}) {
        SCOPED_TRACE(testing::Message() << "pumping " << c.pumping << " allow " << c.allowEscape);
        ProgressWindow progress(owner.get(), "Saving");
        ASSERT_TRUE(progress.GoModal("Progress", false));
        // The key is posted, not sent, so it waits in the queue for whichever loop runs next: the
        // window's own pump or the plain one. Qt owns the event from here on and deletes it.
        QCoreApplication::postEvent(&progress, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        if (c.pumping)
            progress.PumpMessages(c.allowEscape);
        else
            QCoreApplication::processEvents();
        EXPECT_EQ(progress.IsCancelled(), c.cancels);
    }
}

TEST_P(ProgressWindowTest, ModalWhileItLivesThenFocusReturns) {
    {
        // The inner scope ends the window's life, so the checks after it see what its destructor
        // has undone.
        ProgressWindow progress(owner.get(), "Saving");
        ASSERT_TRUE(progress.GoModal("Progress", false));
        progress.SetPos(1);
        ASSERT_TRUE(progress.isVisible()) << "shown as work goes on, while modal";
        EXPECT_TRUE(progress.IsModal());
        EXPECT_EQ(QApplication::activeModalWidget(), &progress);
        progress.PumpMessages(true);
        EXPECT_NE(QApplication::focusWidget(), field);
    }
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(QGuiApplication::modalWindow(), nullptr) << "no other window stays blocked";
    // Activation and focus changes arrive as events, so they are processed before the focus is
    // checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), field);
}

// Counts how often a window is blocked by a modal one and unblocked again.
struct BlockCounter : QObject {
    int blocked = 0;
    int unblocked = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::WindowBlocked)
            ++blocked;
        else if (event->type() == QEvent::WindowUnblocked)
            ++unblocked;
        // Returning false lets the owner handle the event as usual; the filter only counts.
        return false;
    }
};

TEST_P(ProgressWindowTest, TheOwnerIsUnblockedOnceTheModalWindowIsGone) {
    BlockCounter counter;
    // Installed before the window goes modal, or the blocking event would be missed.
    owner->installEventFilter(&counter);
    {
        ProgressWindow progress(owner.get(), "Copying");
        ASSERT_TRUE(progress.GoModal("Progress", false));
        progress.SetPos(1);
        EXPECT_EQ(counter.blocked, 1) << "blocked while the work goes on";
    }
    // Blocked once and unblocked once: a missing second event would leave the owner deaf to the
    // mouse.
    EXPECT_EQ(counter.unblocked, 1) << "and takes the mouse again afterwards";
    owner->removeEventFilter(&counter);
}

TEST_P(ProgressWindowTest, WithoutAWindowTheCallsAnswerStoredValues) {
    // The owner is destroyed first, so that it cannot be picked up as the active window in place
    // of the null one passed in.
    owner.reset();
    ProgressWindow progress(nullptr, "Saving");
    if (progress.IsCreated())
        GTEST_SKIP() << "an active window served as owner";
    // With no window behind them the setters answer 0, setting a text does nothing and there is no
    // label to hand out.
    EXPECT_EQ(progress.SetRange(0, 10, 1), 0);
    EXPECT_EQ(progress.SetPos(4), 0);
    progress.SetText("ignored");
    EXPECT_EQ(progress.Label(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(LightAndDark, ProgressWindowTest, testing::Bool());

}  // namespace
