// Rectangles between the engine's form (left, top, right, bottom, the right and bottom edges
// outside) and Qt's, and lengths between the view's client pixels and the viewer's.
#pragma once

#include <QRect>

#include <cmath>

#include "pdsdk_types.h"

inline QRect ToQRect(const IntRect& rect) {
    return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

inline IntRect ToIntRect(const QRect& rect) {
    return IntRect{rect.x(), rect.y(), rect.x() + rect.width(), rect.y() + rect.height()};
}

// The viewer lays the pages out and renders them in device pixels, so that a screen with
// a device pixel ratio above 1 gets one rendered pixel per screen pixel; the view's client
// pixels are device-independent. ratio is device pixels per client pixel.
struct DeviceScale {
    double ratio = 1.0;

    int ToDevice(int client) const { return static_cast<int>(std::lround(client * ratio)); }
    int ToClient(int device) const { return static_cast<int>(std::lround(device / ratio)); }
    IntRect ToClient(const IntRect& device) const {
        return IntRect{ToClient(device.left), ToClient(device.top), ToClient(device.right), ToClient(device.bottom)};
    }
    IntRect ToDevice(const IntRect& client) const {
        return IntRect{ToDevice(client.left), ToDevice(client.top), ToDevice(client.right), ToDevice(client.bottom)};
    }
};
