// The quadrilateral of a piece, line or paragraph: four corners in the order left-bottom,
// right-bottom, right-top, left-top, in the space of the object list that holds the text.
#pragma once

#include <algorithm>

struct ParaQuad {
    float x0 = 0, y0 = 0;  // left-bottom
    float x1 = 0, y1 = 0;  // right-bottom
    float x2 = 0, y2 = 0;  // right-top
    float x3 = 0, y3 = 0;  // left-top

    static ParaQuad FromEdges(float left, float bottom, float right, float top) {
        return {left, bottom, right, bottom, right, top, left, top};
    }

    float Left() const { return x0; }
    float Right() const { return x1; }
    float Bottom() const { return y0; }
    float Top() const { return y3; }
    float Width() const { return x1 - x0; }
    float Height() const { return y3 - y0; }
    bool IsZero() const { return *this == ParaQuad{}; }
    // True when the corners describe an upright rectangle.
    bool IsAxisAligned() const { return x0 == x3 && x1 == x2 && y0 == y1 && y2 == y3; }
    void Translate(float dx, float dy) {
        x0 += dx, x1 += dx, x2 += dx, x3 += dx;
        y0 += dy, y1 += dy, y2 += dy, y3 += dy;
    }

    bool operator==(const ParaQuad& other) const = default;
};

// How much a box grew along the advance (its height when vertical, else its width) from before
// to after; 0 when either box is not upright.
inline float Growth(const ParaQuad& before, const ParaQuad& after, bool vertical) {
    if (!before.IsAxisAligned() || !after.IsAxisAligned())
        return 0;
    return vertical ? after.Height() - before.Height() : after.Width() - before.Width();
}
