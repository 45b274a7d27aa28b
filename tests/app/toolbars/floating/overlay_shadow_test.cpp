/*
 * Paints the shadows that a view draws for the floating windows above it into a transparent image,
 * and judges them by the alpha of single pixels. A view has to be registered as an owner before a
 * window's shadow is updated for it; drawing then follows the window's current position and
 * visibility. The tests run once for each value of the theme parameter.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <memory>

#include "toolbar_fixture.h"
#include "ui/kit/OverlayShadows.h"

namespace {

class OverlayShadowTest : public ToolbarTest {
protected:
    QImage PaintView() {
        QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        DrawViewOverlayShadow(painter, view.get());
        return image;
    }

    // Made once the application runs (SetUp makes it).
    void SetUp() override {
        ToolbarTest::SetUp();
        view = std::make_unique<QWidget>();
    }
    void TearDown() override {
        // The widget has to go before the base class tears down what its SetUp made.
        view.reset();
        ToolbarTest::TearDown();
    }

    std::unique_ptr<QWidget> view;
};

TEST_P(OverlayShadowTest, TheViewPaintsTheShadowsOfItsRegisteredFloatingWindows) {
    view->resize(300, 200);
    auto* floating = new QWidget(view.get());
    floating->setGeometry(100, 80, 100, 40);
    view->show();
    UpdateOwnerShadow(view.get(), floating, 0, 5.0f);
    EXPECT_EQ(qAlpha(PaintView().pixel(150, 125)), 0) << "nothing before the view registers";

    RegisterOverlayOwner(view.get());
    EXPECT_TRUE(IsRegisteredOverlayOwner(view.get()));
    UpdateOwnerShadow(view.get(), floating, 0, 5.0f);
    QImage image = PaintView();
    // The window covers rows 80 to 119, so row 123 is the fourth below its edge, and x = 150 is
    // its middle.
    EXPECT_GT(qAlpha(image.pixel(150, 123)), 0) << "the shadow below the window";
    EXPECT_EQ(qAlpha(image.pixel(150, 100)), 0) << "the window's own area is cut out";
    EXPECT_EQ(qAlpha(image.pixel(10, 10)), 0);

    floating->hide();
    EXPECT_EQ(qAlpha(PaintView().pixel(150, 123)), 0) << "a hidden window has no shadow";
    floating->show();
    UnregisterShadowOwner(floating);
    EXPECT_EQ(qAlpha(PaintView().pixel(150, 123)), 0);
}

TEST_P(OverlayShadowTest, MovingAWindowMovesItsShadow) {
    view->resize(300, 200);
    auto* floating = new QWidget(view.get());
    floating->setGeometry(20, 20, 60, 30);
    view->show();
    RegisterOverlayOwner(view.get());
    UpdateOwnerShadow(view.get(), floating, 1, 4.0f);
    EXPECT_GT(qAlpha(PaintView().pixel(50, 52)), 0);
    floating->move(150, 120);
    // No update call follows the move, so painting must read the new position itself. Both pixels
    // lie 30 right of and 32 below the window's corner: 20 + 30 = 50 before, 150 + 30 = 180 after.
    QImage moved = PaintView();
    EXPECT_EQ(qAlpha(moved.pixel(50, 52)), 0);
    EXPECT_GT(qAlpha(moved.pixel(180, 152)), 0);
    // A window deleted while registered is dropped.
    delete floating;
    EXPECT_EQ(qAlpha(PaintView().pixel(180, 152)), 0);
}

INSTANTIATE_TEST_SUITE_P(Themes, OverlayShadowTest, testing::Values(false, true));

}  // namespace
