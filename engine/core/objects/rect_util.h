// Rectangle helpers of the page-object model. A rectangle with x0 > x1 or y0 > y1 holds
// nothing; a rectangle of zero width or height is a valid box (a blank glyph, a line).
#pragma once

#include <mupdf/fitz.h>

#include <algorithm>

namespace pdsdk {

inline bool HoldsBox(const fz_rect& r) { return r.x0 <= r.x1 && r.y0 <= r.y1; }

// The smallest box covering both; either may hold nothing.
inline fz_rect UnionBox(const fz_rect& a, const fz_rect& b) {
    if (!HoldsBox(b))
        return a;
    if (!HoldsBox(a))
        return b;
    return fz_make_rect(std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1));
}

// The box normalised (corners in either order).
inline fz_rect Normalized(float x1, float y1, float x2, float y2) {
    return fz_make_rect(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
}

// True when (x, y) lies in the box, edges included.
inline bool ContainsPoint(const fz_rect& r, float x, float y) {
    return x >= r.x0 && x <= r.x1 && y >= r.y0 && y <= r.y1;
}

}  // namespace pdsdk
