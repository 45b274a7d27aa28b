// The point lists of the annotation interface (arrays of pointers to point records) as
// vectors, and back.
#pragma once

#include <mupdf/fitz.h>

#include <vector>

#include "pdsdk_types.h"

namespace pdsdk::annot {

// The first count points; a null entry ends the list early.
inline std::vector<fz_point> ReadPointList(FloatPoint** points, int count) {
    std::vector<fz_point> out;
    for (int i = 0; points && i < count && points[i]; ++i)
        out.push_back(fz_point{points[i]->x, points[i]->y});
    return out;
}

// Fills up to count entries from values; answers how many were written.
inline int WritePointList(const std::vector<fz_point>& values, FloatPoint** points, int count) {
    int written = 0;
    for (; points && written < count && written < static_cast<int>(values.size()); ++written)
        if (points[written])
            *points[written] = FloatPoint{values[written].x, values[written].y};
    return written;
}

}  // namespace pdsdk::annot
