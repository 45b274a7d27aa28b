// Shared set-up of the caption tests: one QApplication and the theme in light or dark mode.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include <string>

#include "app/ui/qt_app.h"
#include "ui/ThemeManager.h"

// Parameter: true for dark mode.
class CaptionThemeTest : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        EnsureQtApplication();
        ThemeManager* theme = ThemeManager::GetInstance();
        theme->InitMetricsAndFonts();
        theme->ApplyTheme(0, GetParam() ? ThemeManager::kDarkMode : ThemeManager::kLightMode, false, false);
    }
    void TearDown() override { ThemeManager::DestroyInstance(); }

    static QColor Slot(int slot) { return QColor::fromRgba(ThemeManager::GetInstance()->Color(slot)); }
};

inline std::string ModeName(const testing::TestParamInfo<bool>& info) { return info.param ? "Dark" : "Light"; }

// Pointer events sent straight to a widget (the platform drops a move to where the pointer
// already is, and QTest does not carry pressed buttons through moves).
inline void SendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton,
                      Qt::MouseButtons buttons = Qt::NoButton) {
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

inline QImage Grab(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::magenta);
    widget.render(&image);
    return image;
}

inline bool Near(const QColor& a, const QColor& b, int tolerance = 3) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}
