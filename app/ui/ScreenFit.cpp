/*
 * Finds the usable area of a screen and fits a window rectangle into it.
 */
#include "ui/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

QRect FitRectInto(const QRect& wanted, const QRect& area) {
    if (area.isEmpty())
        return wanted;
    const int width = std::min(wanted.width(), area.width());
    const int height = std::min(wanted.height(), area.height());
    // The size is cut first, so the upper limit never falls below the lower: width 300 at 900 in
    // an area 0 to 1000 moves to 700.
    const int left = std::clamp(wanted.left(), area.left(), area.left() + area.width() - width);
    const int top = std::clamp(wanted.top(), area.top(), area.top() + area.height() - height);
    return QRect(left, top, width, height);
}

QRect AvailableScreenArea(const QPoint& at) {
    QScreen* screen = QGuiApplication::screenAt(at);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // Without any screen the empty result makes FitRectInto return its rectangle unchanged.
    return screen ? screen->availableGeometry() : QRect();
}
