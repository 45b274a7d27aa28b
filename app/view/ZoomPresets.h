// The zoom steps of the page view: the fixed preset scales, the fit scales of the moment
// slotted in among them, and the step to the next larger or smaller one.
#pragma once

#include <optional>
#include <vector>

#include "IPDF_Viewer.h"

// The scales the fit modes would give now, in the viewer's single precision widened.
struct FitScales {
    double fitPage = 0;
    double fitWidth = 0;
    double fitHeight = 0;
    double fitVisible = 0;
};

struct ZoomStep {
    double scale = 1.0;
    int mode = kZoomCustom;
};

// Largest and smallest fixed presets, as the wheel compares them.
constexpr double kLargestPresetZoom = 64.0;
constexpr double kSmallestPresetZoom = static_cast<double>(0.0833f);

// The nineteen fixed scales with each fit scale inserted before the first larger value (a
// fit scale larger than every value is left out).
std::vector<double> BuildZoomPresets(const FitScales& fits);

// The mode a chosen scale is set with: a fit mode when it equals that fit scale (fit page
// first), actual size for exactly 1, custom otherwise.
int ZoomModeForScale(double scale, const FitScales& fits);

// The next preset above (larger) or below the current zoom; nothing at either end.
std::optional<ZoomStep> NextZoomPreset(const std::vector<double>& presets, const FitScales& fits, double current,
                                       bool larger);
