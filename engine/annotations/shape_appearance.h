// Appearance builders and hit tests of the closed and open shapes: Square, Circle, Polygon
// and PolyLine.
#pragma once

#include <mupdf/pdf.h>

namespace pdsdk::annot {

enum class ShapeKind { Square = 0, Circle = 1, Polygon = 2 };

void BuildShapeAppearance(pdf_document* doc, pdf_obj* dict, ShapeKind kind);
void BuildPolylineAppearance(pdf_document* doc, pdf_obj* dict);

// The hit tolerance of polygons and lines for a border width.
double HitTolerance(int width);

bool HitTestSquare(pdf_obj* dict, float x, float y);
bool HitTestCircle(pdf_obj* dict, float x, float y);
bool HitTestPolygon(pdf_obj* dict, float x, float y);
bool HitTestPolyline(pdf_obj* dict, float x, float y);

}  // namespace pdsdk::annot
