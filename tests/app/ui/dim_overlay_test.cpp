// The veil over a window behind a modal dialog: what the screen shows of the window is dimmed
// everywhere, also where an opaque widget repaints itself after the veil came, and also after
// the window was resized under the veil.
#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include "qt_app.h"
#include "ui/kit/CVktEdt_DimOverlayWnd.h"

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
// White seen through the veil.
constexpr int kVeiledWhite = 255 - (255 * CVktEdt_DimOverlayWnd::kVeilAlpha + 127) / 255;

class OpaqueFill : public QWidget {
public:
    OpaqueFill(QWidget* parent, QColor color) : QWidget(parent), color_(color) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* event) override { QPainter(this).fillRect(event->rect(), color_); }

private:
    QColor color_;
};

// Like the page view: opaque, repainting itself on its own, with a small opaque badge that it
// keeps in its lower right corner.
class PageLikeView : public OpaqueFill {
public:
    PageLikeView() : OpaqueFill(nullptr, Qt::white), badge_(new OpaqueFill(this, Qt::blue)) { badge_->resize(40, 20); }

protected:
    void resizeEvent(QResizeEvent*) override { badge_->move(width() - 50, height() - 30); }

private:
    OpaqueFill* badge_;
};

// A window with a side panel and the view, as the program's main window lays them out.
struct Window {
    Window() {
        auto* layout = new QHBoxLayout(&top);
        layout->addWidget(new QWidget, 1);
        layout->addWidget(view, 2);
        top.resize(400, 300);
        top.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&top));
    }

    // What the screen shows at the middle of the view's left half.
    QRgb ShownInView() const {
        QTest::qWait(20);
        const QPoint point = view->mapTo(&top, QPoint(view->width() / 4, view->height() / 2));
        return top.screen()->grabWindow(top.winId()).toImage().pixel(point);
    }

    QWidget top;
    PageLikeView* view = new PageLikeView;
};

TEST(DimOverlay, StaysOverAViewThatRepaintsAfterTheWindowGrew) {
    EnsureQtApplication();
    Window window;
    window.top.resize(800, 600);  // moves the view and, in it, its badge
    QTest::qWait(20);
    ASSERT_EQ(window.ShownInView(), kWhite);

    QPointer<CVktEdt_DimOverlayWnd> veil = new CVktEdt_DimOverlayWnd(&window.top);
    veil->CoverParent();
    EXPECT_EQ(qRed(window.ShownInView()), kVeiledWhite);
    window.view->repaint();
    EXPECT_EQ(qRed(window.ShownInView()), kVeiledWhite) << "the view painted over the veil";

    // The window grows while the veil is up: the veil grows with it and the view stays under it.
    window.top.resize(1000, 700);
    QTest::qWait(20);
    EXPECT_EQ(veil->geometry(), window.top.rect());
    window.view->repaint();
    EXPECT_EQ(qRed(window.ShownInView()), kVeiledWhite);

    delete veil;
    EXPECT_EQ(window.ShownInView(), kWhite);
}

}  // namespace
