/*
 * Decodes a mask image in full and reads one sample of it for each pixel of the target grid,
 * scaling the coordinates with integer arithmetic.
 */
#include "core/mask_sampling.h"

#include <cstddef>

#include "core/mupdf_guard.h"

namespace pdsdk {

std::optional<std::vector<uint8_t>> SampleMask(fz_context* ctx, fz_image* mask, int width, int height) {
    if (width <= 0 || height <= 0)
        return std::nullopt;
    fz_pixmap* decoded = nullptr;
    if (!TryMu(ctx, [&] { decoded = fz_get_pixmap_from_image(ctx, mask, nullptr, nullptr, nullptr, nullptr); }))
        return std::nullopt;
    // Takes ownership before the size checks, so the pixmap is dropped on each way out.
    const FzPixmapPtr pixmap(decoded);
    const int64_t maskWidth = fz_pixmap_width(ctx, decoded);
    const int64_t maskHeight = fz_pixmap_height(ctx, decoded);
    if (maskWidth <= 0 || maskHeight <= 0)
        return std::nullopt;
    const int n = fz_pixmap_components(ctx, decoded);  // alpha included
    const unsigned char* samples = fz_pixmap_samples(ctx, decoded);
    const ptrdiff_t stride = fz_pixmap_stride(ctx, decoded);
    // The products below reach past 32 bits for images tens of thousands of pixels wide.
    std::vector<uint8_t> values(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        // Since y is below height, the row stays below maskHeight: with 100 mask rows on a grid of
        // 250, y = 249 gives 24900 / 250 = 99, the last row.
        const unsigned char* row = samples + (int64_t{y} * maskHeight / height) * stride;
        uint8_t* out = values.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int x = 0; x < width; ++x)
            out[x] = row[(int64_t{x} * maskWidth / width) * n];
    }
    return values;
}

}  // namespace pdsdk
