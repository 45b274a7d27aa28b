// Cutting rectangles out of path geometry: the filled area and the outline of a path that
// remain outside a set of rectangles, for erasing what lies under them.
#pragma once

#include <mupdf/fitz.h>

#include <vector>

#include "core/objects/path.h"

namespace pdsdk {

// One figure of straight segments.
struct Polyline {
    std::vector<fz_point> points;
    bool closed = false;
};

// The figures of a path mapped by m, curves replaced by short segments.
std::vector<Polyline> FlattenPath(const PathData& path, const fz_matrix& m);

// The filled area of figures (each taken as closed, as filling does) without the interior of
// every rectangle, as polygons that fill the same area under either fill rule. cut is set
// when a rectangle took something away; otherwise the figures come back as they were.
std::vector<Polyline> FillOutside(const std::vector<Polyline>& figures, const std::vector<fz_rect>& rects, bool* cut);

// A piece of outline, and how far along its figure it starts (measured in the space that
// lengthSpace maps the points to), so a dash pattern can go on where it was.
struct OutlinePiece {
    Polyline line;
    double start = 0;
};

// The outlines of figures without what lies inside any rectangle: open pieces where a
// rectangle cut a figure, untouched figures as they were. cut is set when anything was cut.
std::vector<OutlinePiece> StrokeOutside(const std::vector<Polyline>& figures, const std::vector<fz_rect>& rects,
                                        const fz_matrix& lengthSpace, bool* cut);

}  // namespace pdsdk
