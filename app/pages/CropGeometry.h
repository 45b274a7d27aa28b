// CropGeometry: the numbers behind cropping pages: margins in the units the crop dialog
// offers, the crop box they leave of a page's MediaBox, margins as the user sees them on a
// turned page against the sides of the unturned page, and the page list of a checked range.
#pragma once

#include <QString>

#include <optional>
#include <vector>

#include "base/resources/StringTable.h"
#include "pdsdk_types.h"

// The units of the margin boxes, by the numbers of their names.
enum class CropUnit : unsigned {
    Centimeters = strings::kCentimeters,
    Millimeters = strings::kMillimeters,
    Inches = strings::kInchesUnit,
    Picas = strings::kPicas,
    Points = strings::kPoints,
    Percent = strings::kPercent,
};

// Points in one unit; a percent counts as a fixed 100 points here.
double PointsPerUnit(CropUnit unit);
double ToPoints(double value, CropUnit unit);
double FromPoints(double points, CropUnit unit);

// Four margins in points; which page sides they stand for is said where they are used.
struct CropMargins {
    double top = 0;
    double bottom = 0;
    double left = 0;
    double right = 0;
};

// The MediaBox in order (left below right, bottom below top).
PageRect NormalisedBox(const PageRect& box);
// The box left of the MediaBox with the margins taken off its sides; none when a margin is
// negative or the margins meet or cross, which would turn the box inside out.
std::optional<PageRect> CropBoxFor(const PageRect& mediaBox, const CropMargins& pageMargins);

// Margins as seen on a page shown turned clockwise by quarter turns, against the sides of the
// unturned page the boxes are written in, and back.
CropMargins PageSideMargins(const CropMargins& shown, int quarterTurns);
CropMargins ShownMargins(const CropMargins& pageSides, int quarterTurns);

// The margins a page's CropBox leaves of its MediaBox, against the unturned sides; a CropBox of
// no width or height counts as the MediaBox.
CropMargins MarginsOfBoxes(const PageRect& mediaBox, const PageRect& cropBox);

// Which pages of a range are kept.
enum class RangeSubset { All = 0, Odd = 1, Even = 2 };

// The 0-based pages a checked range text ("1,3,5-7") names, in its order, kept by the subset;
// pieces naming no page of the document are dropped.
std::vector<int> PagesOfRange(const QString& checkedText, int pageCount, RangeSubset subset);
