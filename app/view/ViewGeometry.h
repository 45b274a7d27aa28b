// Rectangles between the engine's form (left, top, right, bottom, the right and bottom edges
// outside) and Qt's.
#pragma once

#include <QRect>

#include "pdsdk_types.h"

inline QRect ToQRect(const IntRect& rect) {
    return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

inline IntRect ToIntRect(const QRect& rect) {
    return IntRect{rect.x(), rect.y(), rect.x() + rect.width(), rect.y() + rect.height()};
}
