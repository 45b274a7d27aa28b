// Colour arithmetic of the theme: colours are 0xAARRGGBB words.
#pragma once

#include <QColor>

#include <cstdint>

namespace theme_color {

// Per-channel linear blend from base towards target by t (clamped to 0..1), rounded half up;
// the result is opaque whatever the alphas of the inputs.
uint32_t Blend(uint32_t base, uint32_t target, float t);
// The accent darkened for hover: every channel times 0.88, rounded half up, opaque.
uint32_t HoverOf(uint32_t accent);
// Text of at least this contrast to its background reads (the ratio the web content
// guidelines ask of body text).
inline constexpr double kTextContrast = 4.5;
// The contrast ratio of two colours (1 to 21), from their relative luminance; alpha is ignored.
double ContrastRatio(uint32_t a, uint32_t b);
// Text, large text and icons of at least this contrast read (the web content guidelines' ratio
// for large text and for the parts of controls).
inline constexpr double kLargeTextContrast = 3.0;
// The preferred text colour where it reads on the background, else the fallback.
uint32_t ReadableOver(uint32_t preferred, uint32_t fallback, uint32_t background);
// The colour moved the least towards `towards` (by blending, in steps) that has at least `ratio`
// contrast to `against`; `towards` itself when no step reaches it.
uint32_t TowardsContrast(uint32_t colour, uint32_t towards, uint32_t against, double ratio);
// The colour's red, green and blue with the given alpha.
constexpr uint32_t WithAlpha(uint32_t argb, uint32_t alpha) { return (alpha << 24) | (argb & 0xFFFFFFu); }
inline QColor ToQColor(uint32_t argb) { return QColor::fromRgba(argb); }
// 0x00BBGGRR and 0x00RRGGBB into each other; the alpha byte is dropped.
constexpr uint32_t SwapRedBlue(uint32_t color) {
    return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}
// A colour kept as 0x00BBGGRR, as the annotation settings and the engine's colour words keep it.
inline QColor FromColorRef(uint32_t colorRef) {
    return QColor(static_cast<int>(colorRef & 0xFF), static_cast<int>((colorRef >> 8) & 0xFF),
                  static_cast<int>((colorRef >> 16) & 0xFF));
}

}  // namespace theme_color
