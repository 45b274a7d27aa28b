// Shared pieces of the kit's widget tests: the application (at the program's scale factor),
// the theme in light or dark mode, and colour samples taken from what a widget paints.
#pragma once

#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QImage>
#include <QWidget>

#include <cmath>
#include <cstdlib>

#include "app/ui/qt_app.h"
#include "support/image_contrast.h"
#include "ui/ThemeManager.h"

inline void EnsureKitApplication() {
#ifdef KIT_TEST_SCALE_FACTOR
    if (!QCoreApplication::instance())
        qputenv("QT_SCALE_FACTOR", KIT_TEST_SCALE_FACTOR);
#endif
    EnsureQtApplication();
    ThemeManager* theme = ThemeManager::GetInstance();
    if (!theme->IsReady())
        theme->InitMetricsAndFonts();
}

inline uint32_t ThemeColor(int slot) { return ThemeManager::GetInstance()->Color(slot); }

using pelcaro_test::Over;

// What the widget paints, at its device pixel ratio.
inline QImage Paint(QWidget& widget) { return widget.grab().toImage().convertToFormat(QImage::Format_ARGB32); }

// The device pixel under the centre of a logical pixel.
inline QRgb Sample(const QImage& image, QPoint logical) {
    const double ratio = image.devicePixelRatio();
    return image.pixel(static_cast<int>((logical.x() + 0.5) * ratio), static_cast<int>((logical.y() + 0.5) * ratio));
}
// The device pixels of a logical rectangle.
inline QImage Region(const QImage& image, const QRect& logical) {
    const double r = image.devicePixelRatio();
    return image.copy(QRect(QPoint(std::lround(logical.x() * r), std::lround(logical.y() * r)),
                            QSize(std::lround(logical.width() * r), std::lround(logical.height() * r))));
}
inline QRgb Sample(QWidget& widget, QPoint logical) { return Sample(Paint(widget), logical); }

// The device pixels of an image that differ from the background colour, as one bounding box.
inline QRect PaintedBounds(const QImage& image, QRgb background, int tolerance = 1) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (std::abs(qRed(p) - qRed(background)) > tolerance ||
                std::abs(qGreen(p) - qGreen(background)) > tolerance ||
                std::abs(qBlue(p) - qBlue(background)) > tolerance)
                bounds |= QRect(x, y, 1, 1);
        }
    return bounds;
}

inline testing::AssertionResult SameColor(QRgb actual, uint32_t expected, int tolerance = 2) {
    for (int shift : {16, 8, 0}) {
        if (std::abs(static_cast<int>((actual >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF)) >
            tolerance)
            return testing::AssertionFailure()
                   << std::hex << "painted " << (actual & 0xFFFFFF) << ", expected " << (expected & 0xFFFFFF);
    }
    return testing::AssertionSuccess();
}

inline void SendEnter(QWidget& widget) {
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), widget.mapToGlobal(QPointF(2, 2)));
    QCoreApplication::sendEvent(&widget, &enter);
}
inline void SendLeave(QWidget& widget) {
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&widget, &leave);
}

// Every test of this fixture runs once in light and once in dark mode.
class KitModeTest : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        EnsureKitApplication();
        ThemeManager::GetInstance()->ApplyTheme(0, GetParam(), false, false);
    }
    bool Dark() const { return GetParam() == ThemeManager::kDarkMode; }
};

inline std::string ModeName(const testing::TestParamInfo<int>& info) {
    return info.param == ThemeManager::kDarkMode ? "Dark" : "Light";
}

// The scaled program's tests carry their own names, so that a report tells the two apart.
#ifdef KIT_TEST_SCALE_FACTOR
#define KIT_SUITE(name) name##Scaled
#define KIT_MODES ScaledModes
#else
#define KIT_SUITE(name) name
#define KIT_MODES Modes
#endif

#define KIT_INSTANTIATE_MODES(fixture)                                                                               \
    INSTANTIATE_TEST_SUITE_P(KIT_MODES, fixture, testing::Values(ThemeManager::kLightMode, ThemeManager::kDarkMode), \
                             ModeName)
