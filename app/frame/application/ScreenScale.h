// How much larger than 1920 x 1080 the screen is, per direction (1.0 when not larger).
#pragma once

#include <QSize>
#include <QSizeF>

QSizeF ScreenScaleFor(const QSize& screen);
// For the primary screen.
QSizeF GetScreenScale();
