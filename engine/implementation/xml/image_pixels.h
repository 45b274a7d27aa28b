// The pixels of an image object as it looks on its own: the image drawn at its pixel size,
// its soft mask (with a matte colour taken out) as alpha, a stencil mask in its fill colour,
// and the object's fill opacity applied.
#pragma once

#include <mupdf/pdf.h>

#include <cstdint>
#include <optional>
#include <vector>

class PdfImage;

namespace pdsdk {

// Straight (not premultiplied) R G B A, rows from the top.
struct RgbaPixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    bool IsOpaque() const;
};

struct ImageLook {
    uint32_t fillRgb = 0;    // packed with red in the low byte: the colour of a stencil mask
    float fillAlpha = 1.0f;  // the object's fill opacity
};

// Nothing when the image has no pixels or cannot be decoded.
std::optional<RgbaPixels> RenderImagePixels(const PdfImage& image, const ImageLook& look);

}  // namespace pdsdk
