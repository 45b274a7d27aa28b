#include "implementation/render/render_options.h"

namespace pdsdk {
namespace {

// The grey level of a B G R pixel (weights 30, 59, 11 for red, green, blue).
int Grey(const uint8_t* bgr) { return (bgr[0] * 11 + bgr[1] * 59 + bgr[2] * 30) / 100; }

// A channel of a 0x00BBGGRR colour in B G R order (0 blue, 1 green, 2 red).
int Channel(uint32_t colorRef, int bgrIndex) { return static_cast<int>((colorRef >> (8 * (2 - bgrIndex))) & 0xFF); }

}  // namespace

RenderOptions RenderOptions::FromRecord(const RenderOptionRecord& record, uint32_t imageCacheLimit) {
    RenderOptions options;
    options.colorMode = record.colorMode;
    options.backgroundColor = record.backgroundColor;
    options.foregroundColor = record.foregroundColor;
    options.flags = record.flags;
    options.imageCacheLimit = imageCacheLimit;
    return options;
}

void TranslateColors(fz_pixmap* drawn, const RenderOptions& options) {
    if (!options.TranslatesColors() || drawn->n != 4)
        return;
    for (int y = 0; y < drawn->h; ++y) {
        uint8_t* p = drawn->samples + static_cast<size_t>(y) * drawn->stride;
        for (int x = 0; x < drawn->w; ++x, p += 4) {
            const int alpha = p[3];
            if (alpha == 0)
                continue;
            const int grey = Grey(p);  // premultiplied, like the channels it comes from
            for (int c = 0; c < 3; ++c) {
                if (options.colorMode == kRenderColorGray) {
                    p[c] = static_cast<uint8_t>(grey);
                } else {
                    const int from = Channel(options.foregroundColor, c);
                    const int to = Channel(options.backgroundColor, c);
                    p[c] = static_cast<uint8_t>((from * alpha + (to - from) * grey) / 255);
                }
            }
        }
    }
}

}  // namespace pdsdk
