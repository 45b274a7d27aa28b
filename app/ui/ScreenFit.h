// Keeping a window on the screen: a place and size that lie in the screen's available area
// (the area the desktop leaves to windows), whatever the scale the program runs at.
#pragma once

#include <QRect>

class QWidget;

// The rectangle moved, and shrunk where it is larger, to lie inside the area; an empty area
// leaves it as it is.
QRect FitRectInto(const QRect& wanted, const QRect& area);
// The available area of the screen that holds the point, else of the primary screen.
QRect AvailableScreenArea(const QPoint& at);
