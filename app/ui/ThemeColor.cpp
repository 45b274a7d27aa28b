#include "ui/ThemeColor.h"

#include <algorithm>

namespace theme_color {
namespace {

uint32_t Channel(float v) {
    if (v <= 0.0f)
        return 0;
    if (v >= 255.0f)
        return 255;
    return static_cast<uint32_t>(v + 0.5f);
}

}  // namespace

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

uint32_t HoverOf(uint32_t accent) {
    uint32_t out = 0xFF000000u;
    for (int shift : {16, 8, 0})
        out |= Channel(static_cast<float>((accent >> shift) & 0xFFu) * 0.88f) << shift;
    return out;
}

}  // namespace theme_color
