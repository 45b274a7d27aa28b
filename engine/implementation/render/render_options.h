// How a rendering draws: colour mode, the colours the mode uses, the flags word and the
// byte budget of the page's decoded images.
#pragma once

#include <mupdf/fitz.h>

#include <cstdint>

#include "IPDF_RenderContext.h"

namespace pdsdk {

constexpr uint32_t kDefaultImageCacheLimit = 104857600;

struct RenderOptions {
    uint32_t colorMode = kRenderColorNormal;
    uint32_t backgroundColor = 0xFFFFFF;  // 0x00BBGGRR
    uint32_t foregroundColor = 0;         // 0x00BBGGRR
    uint32_t flags = kRenderClearType;
    uint32_t imageCacheLimit = kDefaultImageCacheLimit;

    // The record's four words over the defaults, with the given image budget.
    static RenderOptions FromRecord(const RenderOptionRecord& record, uint32_t imageCacheLimit);

    bool TranslatesColors() const { return colorMode == kRenderColorGray || colorMode == kRenderColorTwoColor; }
    bool LimitsImageCache() const { return (flags & kRenderLimitedImageCache) != 0; }
    bool ForPrinting() const { return (flags & kRenderPrintPreview) != 0; }
};

// Applies the colour mode to what was drawn on a transparent B G R A pixmap (alpha
// premultiplied): grey levels, or grey levels mapped from the foreground colour (black) to
// the background colour (white).
void TranslateColors(fz_pixmap* drawn, const RenderOptions& options);

}  // namespace pdsdk
