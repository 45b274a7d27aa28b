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
#include "ui/kit/DimOverlay.h"

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
// White seen through the veil.
constexpr int kVeiledWhite = 255 - (255 * DimOverlay::kVeilAlpha + 127) / 255;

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
        const QPoint point = view->mapTo(&top, QPoint(view->width() / 4, view->height() / 2));
        return top.screen()->grabWindow(top.winId()).toImage().pixel(point);
    }

    // Waits until the screen shows that pixel in the view.
    bool Shows(QRgb pixel) const {
        return QTest::qWaitFor([&] { return ShownInView() == pixel; });
    }

    // Waits until the screen shows white through the veil in the view.
    bool ShowsVeiledWhite() const {
        return QTest::qWaitFor([&] { return qRed(ShownInView()) == kVeiledWhite; });
    }

    // Resizes the window and waits until its layout has given the view its new width.
    bool ResizeTo(int width, int height) {
        const int before = view->width();
        top.resize(width, height);
        return QTest::qWaitFor([&] { return view->width() > before; });
    }

    QWidget top;
    PageLikeView* view = new PageLikeView;
};

TEST(DimOverlay, StaysOverAViewThatRepaintsAfterTheWindowGrew) {
    EnsureQtApplication();
    Window window;
    ASSERT_TRUE(window.ResizeTo(800, 600));  // moves the view and, in it, its badge
    ASSERT_TRUE(window.Shows(kWhite));

    QPointer<DimOverlay> veil = new DimOverlay(&window.top);
    veil->CoverParent();
    EXPECT_TRUE(window.ShowsVeiledWhite());
    window.view->repaint();
    EXPECT_TRUE(window.ShowsVeiledWhite()) << "the view painted over the veil";

    // The window grows while the veil is up: the veil grows with it and the view stays under it.
    ASSERT_TRUE(window.ResizeTo(1000, 700));
    EXPECT_TRUE(QTest::qWaitFor([&] { return veil->geometry() == window.top.rect(); }))
        << "the veil did not grow with the window";
    window.view->repaint();
    EXPECT_TRUE(window.ShowsVeiledWhite());

    delete veil;
    EXPECT_TRUE(window.Shows(kWhite));
}

}  // namespace
