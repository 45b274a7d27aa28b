// Measuring what a user sees: the contrast of a painted area's ink against its background, and
// whether an image shows anything at all.
#pragma once

#include <QImage>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

#include "ui/ThemeColor.h"

namespace pelcaro_test {

// fg over bg, as a translucent colour is painted over an opaque one.
inline uint32_t Over(uint32_t fg, uint32_t bg) {
    const double a = ((fg >> 24) & 0xFF) / 255.0;
    uint32_t out = 0xFF000000;
    for (int shift : {16, 8, 0}) {
        const double c = ((fg >> shift) & 0xFF) * a + ((bg >> shift) & 0xFF) * (1 - a);
        out |= static_cast<uint32_t>(std::lround(c)) << shift;
    }
    return out;
}

// The background of the area is its most frequent colour; the result is the highest contrast
// ratio any pixel of the area has against it (1 when the area shows nothing but background).
inline double StrongestContrast(const QImage& image, const QRect& area) {
    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    const QRect inside = area.intersected(pixels.rect());
    std::map<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[pixels.pixel(x, y)];
    if (counts.empty())
        return 1.0;
    const QRgb background =
        std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    double strongest = 1.0;
    for (const auto& [colour, count] : counts)
        strongest = std::max(strongest, theme_color::ContrastRatio(colour, background));
    return strongest;
}

// Whether any pixel of the image is not wholly transparent.
inline bool HasVisiblePixel(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

}  // namespace pelcaro_test
