// Keeping windows on a screen smaller than they are: the fitted rectangle, and the scroller
// that shrinks a fixed-size window and scrolls its part below a fixed band.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>

#include "app/ui/qt_app.h"
#include "ui/kit/SkinnedDialog.h"
#include "ui/ScreenFit.h"
#include "ui/ScreenFitScroller.h"

namespace {

TEST(ScreenFitTest, ARectangleMovesAndShrinksIntoTheArea) {
    const QRect area(0, 0, 800, 500);
    const struct {
        QRect wanted, fitted;
    } cases[] = {
        {{100, 50, 400, 300}, {100, 50, 400, 300}},    // inside: unchanged
        {{600, 400, 400, 300}, {400, 200, 400, 300}},  // over the edges: moved back
        {{160, 70, 1280, 860}, {0, 0, 800, 500}},      // larger: shrunk to the area
        {{-50, -20, 300, 900}, {0, 0, 300, 500}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitRectInto(c.wanted, area), c.fitted) << c.wanted.x() << "," << c.wanted.y();
    EXPECT_EQ(FitRectInto(QRect(5, 5, 10, 10), QRect()), QRect(5, 5, 10, 10)) << "no area: as it is";
}

// A 600 x 700 window with a 50-pixel band and a button near its foot, fitted into 400 x 300.
struct FittedWindow {
    QWidget window;
    QPushButton* top = new QPushButton(QStringLiteral("top"), &window);
    QPushButton* foot = new QPushButton(QStringLiteral("foot"), &window);
    ScreenFitScroller* fit = new ScreenFitScroller(window, 50);

    FittedWindow() {
        window.setFixedSize(600, 700);
        top->setGeometry(10, 10, 80, 30);
        foot->setGeometry(500, 650, 80, 30);
    }
};

TEST(ScreenFitScrollerTest, ALargerWindowShrinksAndItsLowerPartScrolls) {
    EnsureQtApplication();
    FittedWindow fitted;
    fitted.fit->Fit(QRect(0, 0, 400, 300));
    ASSERT_TRUE(fitted.fit->IsScrolling());
    EXPECT_EQ(fitted.window.size(), QSize(400, 300));
    const QRect view = fitted.fit->Viewport();
    EXPECT_EQ(view.top(), 50);
    EXPECT_FALSE(view.contains(fitted.foot->geometry())) << "first, the foot is out of view";
    EXPECT_FALSE(fitted.foot->mask().isEmpty()) << "and cut away";

    fitted.fit->EnsureVisible(QRect(500, 650, 80, 30));
    EXPECT_TRUE(view.contains(fitted.foot->geometry()));
    EXPECT_TRUE(fitted.foot->mask().isEmpty()) << "whole again";
    EXPECT_EQ(fitted.top->geometry(), QRect(10, 10, 80, 30)) << "the band does not scroll";
    EXPECT_EQ(fitted.foot->geometry().topLeft() + fitted.fit->Offset(), QPoint(500, 650));

    // The wheel scrolls back up.
    QWheelEvent wheel(QPointF(200, 150), QPointF(200, 150), QPoint(), QPoint(0, 2400), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&fitted.window, &wheel);
    EXPECT_EQ(fitted.fit->Offset().y(), 0);
}

// With its bottom band kept in view, the foot's button stays at the window's bottom right corner,
// whole, however far the rest scrolls; the scrolled part ends above the band.
TEST(ScreenFitScrollerTest, AFixedBottomBandStaysInView) {
    EnsureQtApplication();
    FittedWindow fitted;
    fitted.fit->SetFixedBottom(60);
    fitted.fit->Fit(QRect(0, 0, 400, 300));
    ASSERT_TRUE(fitted.fit->IsScrolling());
    const QRect foot = fitted.foot->geometry();
    EXPECT_EQ(foot, QRect(500 - 200, 650 - 400, 80, 30)) << "as far from the corner as before";
    EXPECT_TRUE(fitted.window.rect().contains(foot));
    EXPECT_TRUE(fitted.foot->mask().isEmpty());
    EXPECT_LT(fitted.fit->Viewport().bottom(), foot.top());
    for (QScrollBar* bar : fitted.window.findChildren<QScrollBar*>())
        bar->setValue(bar->maximum());
    EXPECT_EQ(fitted.foot->geometry(), foot);
}

TEST(ScreenFitScrollerTest, AWindowThatFitsIsLeftAsItIs) {
    EnsureQtApplication();
    FittedWindow fitted;
    fitted.fit->Fit(QRect(0, 0, 1600, 1000));
    EXPECT_FALSE(fitted.fit->IsScrolling());
    EXPECT_EQ(fitted.window.size(), QSize(600, 700));
    EXPECT_EQ(fitted.fit->Offset(), QPoint(0, 0));
    EXPECT_TRUE(fitted.foot->mask().isEmpty());
}

// A skinned dialog is fitted onto the screen after it is centred over its parent, so that it
// opens over the window that asked, not at the screen's corner.
TEST(ScreenFitScrollerTest, ASkinnedDialogOpensCentredOverItsParent) {
    EnsureQtApplication();
    QWidget parent;
    parent.setGeometry(300, 200, 700, 500);
    parent.show();
    SkinnedDialog dialog(&parent);
    dialog.setFixedSize(300, 200);
    dialog.show();
    const QPoint offset = dialog.geometry().center() - parent.geometry().center();
    EXPECT_LE(offset.manhattanLength(), 4) << dialog.geometry().x() << "," << dialog.geometry().y();
}

}  // namespace
