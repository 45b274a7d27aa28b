// The units margins are shown in (the page-mark and crop dialogs), named by the string number
// of their name (which is also what a preset stores), and the conversion between them.
#pragma once

namespace measure_units {

enum : int {
    kCentimeters = 34062,
    kMillimeters = 34063,
    kInches = 34064,
    kPicas = 34065,
    kPoints = 34066,
    kPercent = 34067,  // one unit is 100 points
};

// The order the unit selectors list them in; Inches first, which a dialog starts with.
inline constexpr int kListed[] = {kInches, kPercent, kCentimeters, kMillimeters, kPicas, kPoints};

}  // namespace measure_units

// Points in one unit; 0 for an unknown unit.
double PointsPerMeasureUnit(int unit);
// The value in the target unit. Every pair converts through points, so going there and back
// gives the value again; an unknown unit on either side leaves the value as it is.
float ConvertMeasureUnit(float value, int targetUnit, int sourceUnit);
// Points of a value shown in the unit, and the value a number of points shows in it.
float MeasureToPoints(float value, int unit);
float PointsToMeasure(float points, int unit);
