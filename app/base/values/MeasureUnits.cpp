/*
 * Converts lengths by way of points, with one factor per unit and 0 marking an unknown one.
 */
#include "base/values/MeasureUnits.h"

double PointsPerMeasureUnit(int unit) {
    using namespace measure_units;
    switch (unit) {
    case kCentimeters: return 72.0 / 2.54;
    case kMillimeters: return 72.0 / 25.4;
    case kInches: return 72.0;
    case kPicas: return 12.0;
    case kPoints: return 1.0;
    case kPercent: return 100.0;
    default: return 0.0;
    }
}

float ConvertMeasureUnit(float value, int targetUnit, int sourceUnit) {
    const double from = PointsPerMeasureUnit(sourceUnit);
    const double to = PointsPerMeasureUnit(targetUnit);
    // Equal units skip the arithmetic and its rounding; a zero factor must not reach the division
    // below.
    if (targetUnit == sourceUnit || from == 0.0 || to == 0.0)
        return value;
    // One inch in millimeters: 1 * 72 / (72 / 25.4) = 25.4.
    return static_cast<float>(value * from / to);
}

float MeasureToPoints(float value, int unit) { return ConvertMeasureUnit(value, measure_units::kPoints, unit); }

float PointsToMeasure(float points, int unit) { return ConvertMeasureUnit(points, unit, measure_units::kPoints); }
