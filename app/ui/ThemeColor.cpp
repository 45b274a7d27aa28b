/*
 * Blends colours channel by channel and measures their contrast, so that the theme can pick text
 * that reads on its background.
 */
#include "ui/ThemeColor.h"

#include <algorithm>
#include <cmath>

namespace theme_color {
namespace {

// Clamped so that no channel spills into its neighbour when shifted into the colour word.
uint32_t Channel(float v) {
    if (v <= 0.0f)
        return 0;
    if (v >= 255.0f)
        return 255;
    return static_cast<uint32_t>(v + 0.5f);
}

double RelativeLuminance(uint32_t argb) {
    const auto channel = [](uint32_t value) {
        const double s = static_cast<double>(value & 0xFFu) / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    // The shifted words still hold the higher channels; the lambda masks them off.
    return 0.2126 * channel(argb >> 16) + 0.7152 * channel(argb >> 8) + 0.0722 * channel(argb);
}

}  // namespace

double ContrastRatio(uint32_t a, uint32_t b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    // The 0.05 keeps black from dividing by zero: white on black is 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

uint32_t ReadableOver(uint32_t preferred, uint32_t fallback, uint32_t background) {
    return ContrastRatio(preferred, background) >= kTextContrast ? preferred : fallback;
}

uint32_t TowardsContrast(uint32_t colour, uint32_t towards, uint32_t against, double ratio) {
    constexpr int kSteps = 50;
    for (int step = 0; step < kSteps; ++step) {
        // Steps run from t = 0, the colour itself made opaque, to 0.98; the full target is left to
        // the return below.
        const uint32_t candidate = Blend(colour, towards, static_cast<float>(step) / kSteps);
        if (ContrastRatio(candidate, against) >= ratio)
            return candidate;
    }
    return towards | 0xFF000000u;
}

uint32_t Blend(uint32_t base, uint32_t target, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    uint32_t out = 0xFF000000u;
    for (int shift : {16, 8, 0}) {
        const float b = static_cast<float>((base >> shift) & 0xFFu);
        const float g = static_cast<float>((target >> shift) & 0xFFu);
        out |= Channel(b + (g - b) * t) << shift;
    }
    return out;
}

// White gives 255 * 0.88 = 224.4 per channel, so 0xFFE0E0E0.
uint32_t HoverOf(uint32_t accent) {
    uint32_t out = 0xFF000000u;
    for (int shift : {16, 8, 0})
        out |= Channel(static_cast<float>((accent >> shift) & 0xFFu) * 0.88f) << shift;
    return out;
}

}  // namespace theme_color
