/*
 * Converts between a hue, a fully saturated colour and a position on the picker's bar, in whole
 * degrees and pixels.
 */
#include "dialogs/HueColor.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kBarLeft = 20;
constexpr int kBarEnd = 318;
constexpr int kBarSpan = 296;
constexpr int kKnobRadius = 17;

uint32_t Rgb(int r, int g, int b) {
    return 0xFF000000u | (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b);
}

}  // namespace

uint32_t HueToColor(int hue) {
    hue %= 360;
    // The remainder keeps the sign in C++, so -30 stays -30 here and becomes 330.
    if (hue < 0)
        hue += 360;
    const int sector = hue / 60;
    const int r = hue - 60 * sector;
    // Within a sector one channel moves while the others stay at 0 or 255: hue 90 is sector 1 with
    // r 30, so red falls to 127 and the result is 0xFF7FFF00.
    const int rising = r * 255 / 60;
    const int falling = (60 - r) * 255 / 60;
    switch (sector) {
    case 0: return Rgb(255, rising, 0);
    case 1: return Rgb(falling, 255, 0);
    case 2: return Rgb(0, 255, rising);
    case 3: return Rgb(0, falling, 255);
    case 4: return Rgb(rising, 0, 255);
    default: return Rgb(255, 0, falling);
    }
}

int HueOfColor(uint32_t argb) {
    const double r = (argb >> 16) & 0xFF;
    const double g = (argb >> 8) & 0xFF;
    const double b = argb & 0xFF;
    const double high = std::max({r, g, b});
    const double low = std::min({r, g, b});
    const double span = high - low;
    if (span <= 0)
        return 0;
    double hue = 0;
    if (high == r)
        hue = 60 * std::fmod((g - b) / span, 6.0);
    else if (high == g)
        hue = 60 * ((b - r) / span + 2);
    else
        hue = 60 * ((r - g) / span + 4);
    int whole = static_cast<int>(std::lround(hue)) % 360;
    // Reds that lean to blue come out negative: 0xFFFF007F gives -30, hence 330.
    return whole < 0 ? whole + 360 : whole;
}

int HueFromBarX(int x) {
    x = std::max(x, kBarLeft);
    if (x >= kBarEnd)
        return 359;
    // At x 168 this gives 180, and KnobLeftForHue(180) is 151, which centres the knob on 168
    // again. The clamp is needed for x 316 and 317, which reach 360 and more.
    return std::clamp((x * 360 - kBarLeft * 360) / kBarSpan, 0, 359);
}

int KnobLeftForHue(int hue) { return hue * kBarSpan / 360 + kBarLeft - kKnobRadius; }
