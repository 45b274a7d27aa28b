// How the page-mark dialogs show the designer's values: fractions as whole percents rounded
// to the nearest (0.29 shows 29, not 28), and colours between the designer's 0x00BBGGRR and
// the kit's 0xAARRGGBB.
#pragma once

#include <cmath>
#include <cstdint>

inline int PercentOf(float fraction) { return static_cast<int>(std::lround(static_cast<double>(fraction) * 100.0)); }

inline uint32_t ColorRefOfArgb(uint32_t argb) {
    return ((argb & 0xFF) << 16) | (argb & 0xFF00) | ((argb >> 16) & 0xFF);
}

inline uint32_t ArgbOfColorRef(uint32_t colorRef) { return 0xFF000000u | ColorRefOfArgb(colorRef & 0xFFFFFF); }
