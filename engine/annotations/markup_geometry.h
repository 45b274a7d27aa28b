// Geometry of the text-markup annotations (Highlight, Underline, Squiggly, StrikeOut), the
// caret and the link: quadrilaterals under /QuadPoints, eight numbers each in the order
// upper-left, upper-right, lower-left, lower-right, and the caret box.
#pragma once

#include <mupdf/pdf.h>

#include <vector>

namespace pdsdk::annot {

// /Rect = the bounding box of the points, /QuadPoints = the points in the order given,
// /Border = [0 0 1].
void WriteQuadPoints(pdf_obj* dict, const std::vector<fz_point>& points);

// Whether (x, y) lies on the annotation of type code type: inside /Rect first, then inside
// one of its quadrilaterals (notes and carets by the rectangle alone; a link without
// /QuadPoints too).
bool HitTestQuadPoints(pdf_obj* dict, int type, float x, float y);

// The left middle of the first quadrilateral and the right middle of the last; false
// without a /QuadPoints array.
bool QuadCorners(pdf_obj* dict, fz_point& start, fz_point& end);

// The caret's /Rect and /RD from the two points of an insertion position.
void WriteCaretBox(pdf_obj* dict, fz_point p0, fz_point p1);

}  // namespace pdsdk::annot
