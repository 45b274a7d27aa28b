/*
 * Builds a sorted list of zoom scales from a fixed table and the current fit scales, and picks the
 * neighbour of the current zoom from it. The chosen scale is matched back to a mode by exact
 * comparison, so both steps need the same FitScales.
 */
#include "view/ZoomPresets.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<float, 19> kFixedScales = {0.0833f, 0.125f, 0.25f, 0.3333f, 0.5f, 0.6667f, 0.75f,
                                                1.0f,    1.25f,  1.5f,  2.0f,    3.0f, 4.0f,    6.0f,
                                                8.0f,    12.0f,  16.0f, 32.0f,   64.0f};

void InsertBeforeFirstLarger(std::vector<double>& presets, double scale) {
    // A fit of 1.1 goes between 1.0 and 1.25; one of 70 finds nothing larger and is dropped. A fit
    // equal to a preset is inserted after it, so duplicates can occur.
    const auto larger = std::upper_bound(presets.begin(), presets.end(), scale);
    if (larger != presets.end())
        presets.insert(larger, scale);
}

}  // namespace

std::vector<double> BuildZoomPresets(const FitScales& fits) {
    std::vector<double> presets(kFixedScales.begin(), kFixedScales.end());
    for (const double fit : {fits.fitPage, fits.fitWidth, fits.fitHeight, fits.fitVisible})
        InsertBeforeFirstLarger(presets, fit);
    return presets;
}

int ZoomModeForScale(double scale, const FitScales& fits) {
    if (scale == fits.fitPage)
        return kZoomFitPage;
    if (scale == fits.fitWidth)
        return kZoomFitWidth;
    if (scale == fits.fitHeight)
        return kZoomFitHeight;
    if (scale == fits.fitVisible)
        return kZoomFitVisible;
    if (scale == 1.0)
        return kZoomActualSize;
    return kZoomCustom;
}

std::optional<ZoomStep> NextZoomPreset(const std::vector<double>& presets, const FitScales& fits, double current,
                                       bool larger) {
    if (presets.empty())
        return std::nullopt;
    double chosen = 0;
    if (larger) {
        const auto next = std::upper_bound(presets.begin(), presets.end(), current);
        if (next == presets.end())
            return std::nullopt;
        chosen = *next;
    } else {
        // Entries equal to the current zoom are passed over, duplicates included: from 1.0 the
        // step down is 0.75.
        const auto notSmaller = std::lower_bound(presets.begin(), presets.end(), current);
        if (notSmaller == presets.begin())
            return std::nullopt;
        chosen = *std::prev(notSmaller);
    }
    return ZoomStep{chosen, ZoomModeForScale(chosen, fits)};
}
