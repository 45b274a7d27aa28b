/*
 * Turns an annotation's points into the tip's words. The length or area is computed in page
 * points, converted to centimetres and formatted, and then put into the language pack's line for
 * that kind of measurement.
 */
#include "annotations/popups/MeasureReadout.h"

#include <cmath>

#include "IPDF_Annot.h"
#include "annotations/AnnotGeometry.h"
#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"

namespace {

constexpr double kCentimetresPerPoint = 2.54 / 72.0;

double Distance(const FloatPoint& a, const FloatPoint& b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Half the absolute shoelace sum over the polygon closed from the last point to the first.
double PolygonArea(const std::vector<FloatPoint>& points) {
    double sum = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const FloatPoint& p = points[i];
        // The remainder wraps the last point round to the first, which closes the polygon.
        const FloatPoint& q = points[(i + 1) % points.size()];
        sum += static_cast<double>(p.x) * q.y - static_cast<double>(p.y) * q.x;
    }
    // The sum's sign depends on the direction the points run. The rectangle (0,0), (10,0), (10,5),
    // (0,5) sums to 100 and gives 50; reversed, it sums to -100 and gives the same.
    return std::abs(sum) / 2;
}

}  // namespace

double MeasuredPoints(int intent, const std::vector<FloatPoint>& points) {
    // Guards the reads of the first two points below.
    if (points.size() < 2)
        return 0;
    switch (intent) {
    case kMeasureRuler: return Distance(points[0], points[1]);
    case kMeasurePerimeter: {
        double length = 0;
        // Adds only the segments between neighbours; the last point is not joined to the first.
        for (size_t i = 1; i < points.size(); ++i)
            length += Distance(points[i - 1], points[i]);
        return length;
    }
    case kMeasureArea: return points.size() >= 3 ? PolygonArea(points) : 0;
    default: return 0;
    }
}

QString MeasuredValueText(int intent, const std::vector<FloatPoint>& points) {
    if (points.size() < 2)
        return {};
    const double value = MeasuredPoints(intent, points);
    // An area takes the factor twice: a square of 72 by 72 points is 5184 square points, or 6.45
    // square centimetres. An area of two points reads 0.00, not empty.
    if (intent == kMeasureArea)
        return QString::asprintf("%.2f cm\u00B2", value * kCentimetresPerPoint * kCentimetresPerPoint);
    return QString::asprintf("%.2f cm", value * kCentimetresPerPoint);
}

MeasureReadout ReadMeasure(int intent, const std::vector<FloatPoint>& points) {
    // The distance words also serve any intent that is neither perimeter nor area.
    unsigned title = strings::kDistanceTool;
    unsigned format = strings::kDistanceLine;
    if (intent == kMeasurePerimeter) {
        title = strings::kPerimeterTool;
        format = strings::kPerimeterLine;
    } else if (intent == kMeasureArea) {
        title = strings::kAreaTool;
        format = strings::kAreaLine;
    }
    // If the pack has no line, the bare placeholder keeps the value visible.
    QString line = LoadLangString(format);
    if (line.isEmpty())
        line = QStringLiteral("%s");
    // The pack's format holds one "%s"; the value takes its place and nothing else of the
    // text is read as a format.
    line.replace(QStringLiteral("%s"), MeasuredValueText(intent, points));
    return MeasureReadout{
        LoadLangString(title),
        {line, LoadLangString(strings::kMeasureScaleLine), LoadLangString(strings::kMeasurePrecisionLine)}};
}

MeasureReadout ReadMeasure(IPDF_Annot* annotation) {
    return ReadMeasure(annotation ? annotation->GetMeasureIntent() : kMeasureNone, ReadPoints(annotation));
}
