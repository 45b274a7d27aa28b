/*
 * Sends mouse and key events to the floating toolbar and records the commands it hands to its
 * callback, so that each test can compare what ran with what was pressed. Other tests compare its
 * button layout with the theme's metrics, look at the pixels of its card and shadow, and check the
 * arithmetic that places it beside a selection. All of them run for both values of the theme
 * parameter.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <vector>

#include "toolbar_fixture.h"
#include "toolbars/floating/FloatingViewToolbar.h"
#include "ui/kit/OverlayShadows.h"

namespace {

class ViewToolbarTest : public ToolbarTest {
protected:
    void SetUp() override {
        ToolbarTest::SetUp();
        bar = new FloatingViewToolbar(window.owner, [this](int command) { run.push_back(command); });
        // ButtonRect() supplies the points for the clicks, so the toolbar gets its ideal size
        // before any event is sent.
        bar->resize(bar->GetIdealSize());
        bar->show();
    }
    // A mouse event lists the buttons still held after it. A release of the left button therefore
    // carries none, while a press carries the left one.
    void Send(QEvent::Type type, QPoint at) {
        QMouseEvent event(type, at, bar->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &event);
    }
    // Takes separate indices for press and release, so a test can press on one button and let go
    // over another.
    void Click(int pressOn, int releaseOn) {
        Send(QEvent::MouseButtonPress, bar->ButtonRect(pressOn).center());
        Send(QEvent::MouseButtonRelease, bar->ButtonRect(releaseOn).center());
    }

    RecordingWindow window;
    FloatingViewToolbar* bar = nullptr;
    std::vector<int> run;
};

TEST_P(ViewToolbarTest, AClickHandsTheButtonsCommandToTheTool) {
    Click(0, 0);
    Click(6, 6);
    EXPECT_EQ(run, std::vector<int>({32917, 57634}));
}

// Translation has no service in this version: its labelled button and the menu of AI actions
// beside it are offered but run nothing; a labelled command that can run is handed on like the
// others.
TEST_P(ViewToolbarTest, TheLabelledButtonRunsOnlyACommandThatCanRun) {
    EXPECT_FALSE(bar->IsCommandAvailable(FloatingViewToolbar::kLabelled));
    EXPECT_FALSE(bar->IsCommandAvailable(FloatingViewToolbar::kMenuArrow));
    EXPECT_TRUE(bar->IsCommandAvailable(0));
    Click(FloatingViewToolbar::kLabelled, FloatingViewToolbar::kLabelled);
    Click(FloatingViewToolbar::kMenuArrow, FloatingViewToolbar::kMenuArrow);
    EXPECT_TRUE(run.empty());

    // The labelled button's command is given to the constructor, so trying another one takes a new
    // toolbar, sized and shown as in SetUp.
    delete bar;
    bar = new FloatingViewToolbar(
        window.owner, [this](int command) { run.push_back(command); }, 57633);
    bar->resize(bar->GetIdealSize());
    bar->show();
    EXPECT_TRUE(bar->IsCommandAvailable(FloatingViewToolbar::kLabelled));
    Click(FloatingViewToolbar::kLabelled, FloatingViewToolbar::kLabelled);
    EXPECT_EQ(run, std::vector<int>({57633}));
}

TEST_P(ViewToolbarTest, ReleasingOnAnotherButtonOrTheDividerRunsNothing) {
    // A command runs only when press and release fall on the same button, which lets the user back
    // out by sliding off it.
    Click(0, 1);
    Click(FloatingViewToolbar::kDivider, FloatingViewToolbar::kDivider);
    EXPECT_TRUE(run.empty());
    // A move with no button held is plain hovering; -1 afterwards means that no button is
    // highlighted.
    QMouseEvent move(QEvent::MouseMove, bar->ButtonRect(FloatingViewToolbar::kDivider).center(), QPointF(),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
    EXPECT_EQ(bar->HotIndex(), -1) << "the divider never becomes hot";
}

TEST_P(ViewToolbarTest, EscapeHidesWithoutRunningAnything) {
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // The event goes straight to the toolbar, so the test does not depend on which widget has the
    // keyboard focus.
    QApplication::sendEvent(bar, &escape);
    EXPECT_TRUE(bar->isHidden());
    EXPECT_TRUE(run.empty());
}

TEST_P(ViewToolbarTest, LayoutFollowsTheThemeMetrics) {
    const int side = theme->GetViewToolbarButtonSize();
    const int gap = theme->GetViewToolbarButtonGap();
    EXPECT_EQ(bar->ButtonRect(0), QRect(10, 10, side, side));
    // With a side of 28 and a gap of 2, for example, the second button would start at 10 + 28 + 2
    // = 40.
    EXPECT_EQ(bar->ButtonRect(1).x(), 10 + side + gap);
    const QRect divider = bar->ButtonRect(FloatingViewToolbar::kDivider);
    // No gap is added after the last plain button: the divider touches it, and the labelled button
    // starts one pixel after the divider.
    EXPECT_EQ(divider.x(), bar->ButtonRect(6).x() + side);
    const QRect labelled = bar->ButtonRect(FloatingViewToolbar::kLabelled);
    EXPECT_EQ(labelled.x(), divider.x() + divider.width() + 1);
    const QRect last = bar->ButtonRect(FloatingViewToolbar::kMenuArrow);
    EXPECT_EQ(last.x(), labelled.x() + labelled.width()) << "the menu's arrow closes the labelled button";
    // The ideal size ends 10 pixels past the last button, matching the 10 pixels before the first
    // one.
    EXPECT_EQ(bar->GetIdealSize(), QSize(last.x() + last.width() + 10, last.y() + last.height() + 10));
}

TEST_P(ViewToolbarTest, TheViewPaintsTheCardsShadowAndTheToolbarLeavesItsMarginClear) {
    // The test makes no shadow update call of its own, so the toolbar has to report its shadow to
    // the registered owner.
    RegisterOverlayOwner(window.owner);
    window.window->show();
    bar->move(40, 40);
    const QRect card = bar->geometry().adjusted(FloatingViewToolbar::kMargin, FloatingViewToolbar::kMargin,
                                                -FloatingViewToolbar::kMargin, -FloatingViewToolbar::kMargin);

    QImage own(bar->size(), QImage::Format_ARGB32_Premultiplied);
    own.fill(Qt::transparent);
    // Leaving out the window background flag keeps Qt from filling the whole rectangle first, so a
    // transparent margin really means the toolbar painted nothing there.
    bar->render(&own, QPoint(), QRegion(), QWidget::DrawChildren);
    const int middle = bar->width() / 2;
    EXPECT_EQ(qAlpha(own.pixel(middle, bar->height() - 2)), 0) << "nothing painted in the margin";
    EXPECT_EQ(qAlpha(own.pixel(2, bar->height() / 2)), 0);
    EXPECT_EQ(qAlpha(own.pixel(middle, FloatingViewToolbar::kMargin + 1)), 255) << "the card";

    QImage view(window.owner->size(), QImage::Format_ARGB32_Premultiplied);
    view.fill(Qt::transparent);
    {
        // The block ends the painter before the image's pixels are read.
        QPainter painter(&view);
        DrawViewOverlayShadow(painter, window.owner);
    }
    const int x = card.x() + card.width() / 2;
    EXPECT_GT(qAlpha(view.pixel(x, card.y() + card.height() + 2)), 0) << "the shadow below the card, in the margin";
    EXPECT_EQ(qAlpha(view.pixel(x, card.y() + card.height() / 2)), 0) << "none under the card";

    bar->hide();
    view.fill(Qt::transparent);
    {
        QPainter painter(&view);
        DrawViewOverlayShadow(painter, window.owner);
    }
    EXPECT_EQ(qAlpha(view.pixel(x, card.y() + card.height() + 2)), 0) << "a hidden toolbar has no shadow";
}

TEST_P(ViewToolbarTest, APressElsewhereHidesItAndAPressOnItDoesNot) {
    // A window beside the view that takes no focus, as the tool pane.
    auto* pane = new QWidget(window.window.get());
    pane->setGeometry(0, 190, 400, 10);
    // The pane takes no focus, so a press on it cannot make the toolbar lose any. Hiding has to
    // come from noticing the press itself, though it is delivered to another widget.
    pane->setFocusPolicy(Qt::NoFocus);
    window.window->show();
    bar->move(20, 20);
    const auto press = [](QWidget* target, QPoint at) {
        QMouseEvent event(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    };
    press(bar, bar->ButtonRect(2).center());
    EXPECT_TRUE(bar->isVisible());
    press(pane, QPoint(5, 5));
    EXPECT_TRUE(bar->isHidden());
    EXPECT_TRUE(run.empty());
}

struct PlaceCase {
    const char* title;
    QRect anchor;
    QPoint pointer;
    QPoint expected;  // top-left of the placed rectangle (margin included)
};

TEST_P(ViewToolbarTest, ThePlacementKeepsBesideTheSelectionAndInsideTheView) {
    const QSize size(120, 60);  // inner 108 x 48 with a margin of 6
    const QRect bounds(0, 0, 800, 600);
    // Worked for the first case: the anchor's centre is 350, and half the inner width is 54, so
    // the card starts at 296 and the outer rectangle at 290. The anchor ends at 220; a distance of
    // 8 gives 228, less the margin 222.
    const PlaceCase cases[] = {
        // The pointer is nearer the bottom: below, centred on the anchor.
        {"below", QRect(300, 200, 100, 20), QPoint(390, 218), QPoint(350 - 54 - 6, 228 - 6)},
        // Nearer the top: above.
        {"above", QRect(300, 200, 100, 20), QPoint(310, 202), QPoint(350 - 54 - 6, 200 - 48 - 8 - 6)},
        // No room above: below instead.
        {"no room above", QRect(300, 20, 100, 20), QPoint(310, 22), QPoint(350 - 54 - 6, 48 - 6)},
        // Kept inside on the left.
        {"left edge", QRect(0, 200, 20, 20), QPoint(5, 218), QPoint(8 - 6, 228 - 6)},
        // A tall anchor leaves no room above or below: beside it, at the pointer's height.
        {"beside", QRect(300, 10, 100, 580), QPoint(350, 300), QPoint(408 - 6, 300 - 24 - 6)},
    };
    for (const PlaceCase& c : cases) {
        // Above the anchor at y = 20 the card would start at 20 - 8 - 48 = -36, outside the view,
        // so it goes below at 48. At the left edge, centring gives 10 - 54 = -44, which is raised
        // to 8. Beside the tall anchor it starts at 400 + 8 = 408.
        const QRect placed = FloatingViewToolbar::PlaceNear(c.anchor, c.pointer, size, bounds, 6);
        EXPECT_EQ(placed.topLeft(), c.expected) << c.title;
        EXPECT_EQ(placed.size(), size) << c.title;
    }
}

INSTANTIATE_TEST_SUITE_P(Themes, ViewToolbarTest, testing::Values(false, true));

}  // namespace
