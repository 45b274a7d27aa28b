/*
 * Scales each direction on its own, never below 1.0: a 2560 x 1080 screen gives 1.333 and 1.0.
 */
#include "frame/application/ScreenScale.h"

#include <QGuiApplication>
#include <QScreen>

QSizeF ScreenScaleFor(const QSize& screen) {
    const qreal x = screen.width() > 1920 ? screen.width() / 1920.0 : 1.0;
    const qreal y = screen.height() > 1080 ? screen.height() / 1080.0 : 1.0;
    return {x, y};
}

QSizeF GetScreenScale() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen QSize() is -1 x -1, which yields 1.0 twice.
    return ScreenScaleFor(screen ? screen->size() : QSize());
}
