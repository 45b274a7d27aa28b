// Shared set-up of the selector kit tests: one QApplication, the theme in light or dark
// mode, and a widget rendered at a chosen device pixel ratio.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

#include <cstdint>
#include <string>

#include "app/ui/qt_app.h"
#include "ui/ThemeManager.h"

inline void EnsureKitApplication() {
#ifdef KIT_TEST_SCALE_FACTOR
    if (!QCoreApplication::instance())
        qputenv("QT_SCALE_FACTOR", KIT_TEST_SCALE_FACTOR);
#endif
    EnsureQtApplication();
}

// Parameter: true for dark mode.
class KitThemeTest : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        EnsureKitApplication();
        theme = ThemeManager::GetInstance();
        theme->InitMetricsAndFonts();
        theme->ApplyTheme(0, GetParam() ? ThemeManager::kDarkMode : ThemeManager::kLightMode, false, false);
    }
    void TearDown() override { ThemeManager::DestroyInstance(); }

    QColor Slot(int slot) const { return QColor::fromRgba(theme->Color(slot)); }

    ThemeManager* theme = nullptr;
};

inline std::string ModeName(const testing::TestParamInfo<bool>& info) { return info.param ? "Dark" : "Light"; }

// The widget as painted at the ratio; sample it with Pixel at logical coordinates.
inline QImage Render(QWidget& widget, double ratio) {
    QImage image(widget.size() * ratio, QImage::Format_ARGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::magenta);
    widget.render(&image);
    return image;
}

inline QColor Pixel(const QImage& image, double x, double y) {
    const double ratio = image.devicePixelRatio();
    return image.pixelColor(static_cast<int>(x * ratio), static_cast<int>(y * ratio));
}

// A pointer move sent straight to the widget (the platform drops a move to where the
// pointer already is, which a repeated test would hit).
inline void MoveMouse(QWidget* widget, QPoint point, Qt::MouseButtons buttons = Qt::NoButton) {
    QMouseEvent move(QEvent::MouseMove, QPointF(point), widget->mapToGlobal(QPointF(point)), Qt::NoButton, buttons,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

// Colours equal within a small tolerance per channel (anti-aliasing and rounding).
inline bool Near(const QColor& a, const QColor& b, int tolerance = 3) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

#define EXPECT_COLOR_NEAR(actual, expected)                                                     \
    EXPECT_PRED2([](const QColor& a, const QColor& b) { return Near(a, b); }, actual, expected) \
        << (actual).name().toStdString() << " vs " << (expected).name().toStdString()
