/*
 * Converts page sizes from millimetres to points and points to preview pixels, and asks the engine
 * where pictures stand on a page. A size index leads to a page in points, that to a layout, and
 * the layout to the frames.
 */
#include "pages/photobook/PhotoBookGeometry.h"

#include <cmath>

#include "pdsdk.h"

namespace photo_book {
namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr float kMargin = 45.0f;
constexpr float kGap = 6.0f;
constexpr float kUnknownAspect = 0.7142857f;
constexpr double kPreviewScale = 96.0 / 72.0 * 0.2;

// Looked up by position; the popup's row texts follow the same order.
constexpr PageSizeMm kPresets[kPresetCount] = {{216, 279}, {279, 216}, {203, 254}, {210, 297}, {148, 210}};

}  // namespace

PageSizeMm PresetSize(int index) { return index >= 0 && index < kPresetCount ? kPresets[index] : PageSizeMm{}; }

QSizeF PageSizePoints(int index, PageSizeMm custom) {
    const PageSizeMm size = index == kCustomSizeIndex ? custom : PresetSize(index);
    if (!size.IsUsable())
        return {};
    return {size.width * kPointsPerMm, size.height * kPointsPerMm};
}

PDSDK_PhotoBookLayout MakeLayout(QSizeF pagePoints, int columns, int rows) {
    return {static_cast<float>(pagePoints.width()),
            static_cast<float>(pagePoints.height()),
            columns,
            rows,
            kMargin,
            kMargin,
            kGap,
            kGap,
            kUnknownAspect};
}

std::vector<QRectF> PictureFrames(const PDSDK_PhotoBookLayout& layout, const std::vector<QSize>& pixelSizes) {
    std::vector<QRectF> frames;
    for (size_t i = 0; i < pixelSizes.size(); ++i) {
        PageRect cell{};
        if (!PDSDK_PhotoBookCell(&layout, static_cast<int>(i), &cell))
            break;
        PageRect fitted{};
        PDSDK_PhotoBookFit(&cell, pixelSizes[i].width(), pixelSizes[i].height(), layout.defaultAspect, &fitted);
        // The engine measures up from the page's bottom, the frame down from its top: on a page
        // 842 high, a top of 797 becomes 45.
        frames.emplace_back(fitted.left, layout.pageHeight - fitted.top, fitted.right - fitted.left,
                            fitted.top - fitted.bottom);
    }
    return frames;
}

QSize PreviewSize(QSizeF pagePoints) {
    // Adding 0.5 before truncating rounds to the nearest pixel: A4 gives 158.74 x 224.50, so 159 x
    // 225.
    return {static_cast<int>(std::trunc(pagePoints.width() * kPreviewScale + 0.5)),
            static_cast<int>(std::trunc(pagePoints.height() * kPreviewScale + 0.5))};
}

}  // namespace photo_book
