// Measuring what a user sees: the contrast of a painted area's ink against its background.
#pragma once

#include <QImage>
#include <QRect>

#include <algorithm>
#include <map>

#include "ui/ThemeColor.h"

namespace pelcaro_test {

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

}  // namespace pelcaro_test
