/*
 * Gives each test a newly set up theme and the means to look at a widget: rendering at a chosen
 * pixel ratio, reading and comparing pixels, and pointer events sent straight to the widget. SetUp
 * and TearDown belong together: one prepares the ThemeManager instance and the other destroys it,
 * so its state does not pass from test to test.
 */
#include "kit_fixture.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cstdlib>

#include "app/ui/qt_app.h"
#include "base/settings/ProfileStore.h"

void EnsureKitApplication() { EnsureQtApplication(); }

void KitTest::SetUp() {
    EnsureKitApplication();
    // Done before GetInstance, so no stored appearance is left when the theme is set up.
    ProfileStore().DeleteProfileSection("Appearance");
    theme = ThemeManager::GetInstance();
    theme->SetDesktopSchemeReader([] { return false; });
    theme->InitMetricsAndFonts();
    theme->ApplyTheme(0, Dark() ? ThemeManager::kDarkMode : ThemeManager::kLightMode, false, false);
}

void KitTest::TearDown() { ThemeManager::DestroyInstance(); }

QImage Render(QWidget& widget, double ratio) {
    QImage image(widget.size() * ratio, QImage::Format_ARGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    // DrawWindowBackground is left out, so pixels that neither the widget nor its children paint
    // stay transparent.
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

uint32_t PixelAt(const QImage& image, QPointF point, double ratio) {
    // The cast picks the pixel that holds the point: x = 80 at ratio 1.5 is column 120. With the
    // alpha forced to full, an unpainted pixel reads as opaque black.
    return image.pixel(static_cast<int>(point.x() * ratio), static_cast<int>(point.y() * ratio)) | 0xFF000000u;
}

bool Near(uint32_t a, uint32_t b, int tolerance) {
    // Shifts 0, 8 and 16 cover blue, green and red; alpha is not compared.
    for (int shift = 0; shift < 24; shift += 8) {
        const int ca = static_cast<int>((a >> shift) & 0xFF);
        const int cb = static_cast<int>((b >> shift) & 0xFF);
        if (std::abs(ca - cb) > tolerance)
            return false;
    }
    return true;
}

std::string Hex(uint32_t argb) { return QString::asprintf("%08X", argb).toStdString(); }

void MoveMouse(QWidget& widget, QPoint to) {
    QMouseEvent move(QEvent::MouseMove, to, widget.mapToGlobal(to), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &move);
}

void EnterWidget(QWidget& widget, QPoint at) {
    QEnterEvent enter(at, at, widget.mapToGlobal(QPointF(at)));
    QCoreApplication::sendEvent(&widget, &enter);
}

void LeaveWidget(QWidget& widget) {
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&widget, &leave);
}
