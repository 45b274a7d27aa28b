/*
 * Writes and reads the place of markup annotations on the page. The writers derive /Rect together
 * with the finer geometry, and the readers rely on that pairing: a hit test rejects by /Rect
 * before it looks at a quadrilateral. Readers take the numbers in groups of eight and ignore an
 * incomplete last group.
 */
#include "annotations/markup_geometry.h"

#include <algorithm>
#include <cmath>

#include "IPDF_Annot.h"
#include "annotations/annot_properties.h"
#include "annotations/appearance_geometry.h"
#include "annotations/dict_access.h"

namespace pdsdk::annot {

namespace {

// Quadrilateral i as its four points (missing numbers read 0).
Points Quad(const std::vector<double>& numbers, size_t i) {
    Points quad(4);
    for (size_t j = 0; j < 4; ++j) {
        const size_t at = 8 * i + 2 * j;
        quad[j].x = at < numbers.size() ? static_cast<float>(numbers[at]) : 0.f;
        quad[j].y = at + 1 < numbers.size() ? static_cast<float>(numbers[at + 1]) : 0.f;
    }
    return quad;
}

}  // namespace

// Points must come in fours, one group for each quadrilateral; the count is not checked here. An
// empty list writes the default box and an empty array.
void WriteQuadPoints(pdf_obj* dict, const std::vector<fz_point>& points) {
    if (!dict)
        return;
    Box box;
    std::vector<double> numbers;
    for (size_t i = 0; i < points.size(); ++i) {
        const fz_point p = points[i];
        if (i == 0) {
            // Starting from the first point instead of the default box keeps the box from being
            // stretched by values that belong to no point.
            box = Box{p.x, p.y, p.x, p.y};
        } else {
            box.left = std::min(box.left, p.x);
            box.right = std::max(box.right, p.x);
            box.bottom = std::min(box.bottom, p.y);
            box.top = std::max(box.top, p.y);
        }
        numbers.push_back(p.x);
        numbers.push_back(p.y);
    }
    WriteRect(dict, box);
    PutNumbers(dict, "QuadPoints", numbers);
    PutNumbers(dict, "Border", {0, 0, 1});
}

// Types outside the switch are never hit. An existing but empty /QuadPoints array also gives no
// hit, even for a link.
bool HitTestQuadPoints(pdf_obj* dict, int type, float x, float y) {
    if (!dict || !ReadRect(dict).Contains(x, y))
        return false;
    pdf_obj* quads = Get(dict, "QuadPoints");
    switch (type) {
    case kAnnotText:
    case kAnnotCaret: return true;
    case kAnnotLink:
        if (!IsArray(quads))
            return true;
        break;
    case kAnnotHighlight:
    case kAnnotUnderline:
    case kAnnotSquiggly:
    case kAnnotStrikeOut: break;
    default: return false;
    }
    if (!IsArray(quads))
        return false;
    const std::vector<double> numbers = Numbers(quads);
    for (size_t i = 0; i < numbers.size() / 8; ++i) {
        const Points q = Quad(numbers, i);
        // The last two points are swapped so that the polygon follows the outline; in stored order
        // its sides would cross and points inside would be missed.
        if (IsPointInPolygon({q[0], q[1], q[3], q[2]}, fz_point{x, y}))
            return true;
    }
    return false;
}

// An array with fewer than eight numbers returns true but leaves start and end untouched, so the
// caller should set them beforehand. The height used is the middle of each quadrilateral: from 10
// to 22 it is 16.
bool QuadCorners(pdf_obj* dict, fz_point& start, fz_point& end) {
    pdf_obj* quads = Get(dict, "QuadPoints");
    if (!IsArray(quads))
        return false;
    const std::vector<double> numbers = Numbers(quads);
    for (size_t i = 0; i < numbers.size() / 8; ++i) {
        const Points q = Quad(numbers, i);
        float left = q[0].x, right = q[0].x, low = q[0].y, high = q[0].y;
        for (const fz_point& p : q) {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            low = std::min(low, p.y);
            high = std::max(high, p.y);
        }
        const float mid = low + (high - low) * 0.5f;
        if (i == 0)
            start = fz_point{left, mid};
        end = fz_point{right, mid};
    }
    return true;
}

void WriteCaretBox(pdf_obj* dict, fz_point p0, fz_point p1) {
    if (!dict)
        return;
    const float h = static_cast<float>(std::abs(static_cast<int>(p1.y) - static_cast<int>(p0.y)));
    const float left = p1.x - 0.275f * h;
    const float right = p1.x + 0.275f * h;
    const float top = p1.y - 0.625f * h;
    const float bottom = top - 0.825f * h;
    const float width = (right - left) * 1000.f;
    // The margin is a fifth of the width, which is first cut to thousandths: 11 gives 11000 / 5000
    // = 2.2.
    const float margin = static_cast<float>(std::floor(static_cast<double>(width)) / 5000.0);
    WriteRect(dict, Box{left, bottom, right, top});
    PutNumbers(dict, "RD", {margin, margin, margin, margin});
}

}  // namespace pdsdk::annot
