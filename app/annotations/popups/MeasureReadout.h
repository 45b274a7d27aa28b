// MeasureReadout: what the hover popup of a measurement annotation says: a title by the kind
// of measurement (distance, perimeter or area) and three lines, the first with the value in
// centimetres (page units are points, 72 to the inch).
#pragma once

#include <QString>

#include <vector>

#include "IPDF_Annot.h"
#include "pdsdk_types.h"

struct MeasureReadout {
    QString title;
    QString lines[3];
};

// intent: the annotation's measurement intent (PDSDK_MeasureIntent).
// The measured value in points (square points for an area): the first segment for a ruler,
// the open path for a perimeter, the closed polygon's area for an area of three points or
// more; 0 for anything else.
double MeasuredPoints(int intent, const std::vector<FloatPoint>& points);
// The value as shown: "2.54 cm" or "6.45 cm²"; empty for fewer than two points.
QString MeasuredValueText(int intent, const std::vector<FloatPoint>& points);
// The title and lines for the intent and points, in the language pack's words.
MeasureReadout ReadMeasure(int intent, const std::vector<FloatPoint>& points);
// The same for an annotation, read through its own points.
MeasureReadout ReadMeasure(IPDF_Annot* annotation);
