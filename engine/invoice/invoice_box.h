// InvoiceBox: a rectangle of page space as the e-invoice recogniser keeps it, edge by edge
// (left, right, bottom, top; y grows upwards).
#pragma once

#include <algorithm>

struct InvoiceBox {
    float left = 0;
    float right = 0;
    float bottom = 0;
    float top = 0;

    // The same box with left <= right and bottom <= top.
    InvoiceBox Ordered() const {
        return {std::min(left, right), std::max(left, right), std::min(bottom, top), std::max(bottom, top)};
    }
    // The smallest box holding both, each ordered first.
    InvoiceBox United(const InvoiceBox& other) const {
        const InvoiceBox a = Ordered();
        const InvoiceBox b = other.Ordered();
        return {std::min(a.left, b.left), std::max(a.right, b.right), std::min(a.bottom, b.bottom),
                std::max(a.top, b.top)};
    }
    float Middle() const { return bottom + (top - bottom) / 2; }
    // The x extents intersect, touching included.
    bool OverlapsHorizontally(const InvoiceBox& other) const { return left <= other.right && right >= other.left; }
};
