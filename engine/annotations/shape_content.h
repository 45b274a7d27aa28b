// Pieces every shape appearance builder shares: the sizes counted in screen units, the
// content header (colours, width, cap and join, dashes, opacity), vertices, the ellipse and
// polygon paths, the minimum extent of a rectangle, measurement labels and the final write.
#pragma once

#include <mupdf/pdf.h>

#include <string>
#include <vector>

#include "annotations/appearance_geometry.h"

namespace pdsdk::annot {

// n screen units in points (72 / 110 of a point each).
float ScreenUnits(float n);
// The size base s(w) and the ending base e(w) of a border width.
float SizeBase(int width);
float EndingBase(int width);

// Which header a builder writes.
enum class HeaderKind { Line, Shape, CloudyShape, PolyLine };

struct ShapeStyle {
    bool hasStroke = false;
    bool hasFill = false;
    int stroke = 0;  // 0x00BBGGRR
    int fill = 0;
    int width = 1;
    int borderStyle = 0;
    float opacity = 1;
    int intent = 0;

    static ShapeStyle Of(pdf_obj* dict);
};

std::string ContentHeader(pdf_obj* dict, const ShapeStyle& style, HeaderKind kind);
// "[d g ...]0 d\n" from /BS /D or /Border's dash array (3 3 when there is none).
std::string DashOperator(pdf_obj* dict);
bool IsCloudyBorder(pdf_obj* dict);

// The annotation rectangle less its /RD differences (unchanged without a four-entry /RD).
fz_rect RectLessRD(pdf_obj* dict);
Points ReadVertices(pdf_obj* dict);

std::string BuildEllipsePath(const fz_rect& rect);
// The closed polygon through the vertices; box receives their bounds grown by the margins,
// after the minimum extent rule. Empty (box untouched) without vertices.
std::string BuildPolygonPath(const Points& vertices, fz_rect& box, float growX, float growY);
void ApplyMinimumExtent(fz_rect& rect);

enum MeasureKind { kMeasureDistance = 1, kMeasurePerimeterKind = 2, kMeasureAreaKind = 3 };
std::string FormatMeasureValue(int kind, double points);
double EstimateLabelWidth(const std::string& text, double size);
std::string BuildMeasureLabel(int kind, double value, double x, double y, double size, int color);
void AppendVertexMeasureLabel(int kind, const Points& vertices, std::string& content, int color);

// The two ends of an open figure, each with the direction it points in (out of the figure).
struct OpenEnds {
    fz_point start, startDirection, end, endDirection;
};
// Draws the line endings of /LE at both ends (open arrows when measuring) into content, and
// grows rect by what each covers.
void AppendEndings(pdf_obj* dict, const ShapeStyle& style, const OpenEnds& ends, bool measuring, std::string& content,
                   fz_rect& rect);

// Sets /Rect, writes the normal appearance over it (content in page coordinates), adds the
// label font when measuring and the opacity state when the opacity is not 1.
void FinishAppearance(pdf_document* doc, pdf_obj* dict, const fz_rect& rect, const std::string& content, bool measuring,
                      float opacity);

}  // namespace pdsdk::annot
