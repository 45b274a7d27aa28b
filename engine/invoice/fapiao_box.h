// FapiaoBox: a rectangle of page space as the e-invoice recogniser keeps it, edge by edge
// (left, right, bottom, top; y grows upwards).
#pragma once

#include <algorithm>

struct FapiaoBox {
    float left = 0;
    float right = 0;
    float bottom = 0;
    float top = 0;

    // The same box with left <= right and bottom <= top.
    FapiaoBox Ordered() const {
        return {std::min(left, right), std::max(left, right), std::min(bottom, top), std::max(bottom, top)};
    }
    // The smallest box holding both, each ordered first.
    FapiaoBox United(const FapiaoBox& other) const {
        const FapiaoBox a = Ordered();
        const FapiaoBox b = other.Ordered();
        return {std::min(a.left, b.left), std::max(a.right, b.right), std::min(a.bottom, b.bottom),
                std::max(a.top, b.top)};
    }
    float Middle() const { return bottom + (top - bottom) / 2; }
    // The x extents intersect, touching included.
    bool OverlapsHorizontally(const FapiaoBox& other) const { return left <= other.right && right >= other.left; }
};
