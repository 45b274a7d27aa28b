// Redrawing a decoded image at a new size and encoding the pixels for an image stream: JPEG
// for grey and colour pixels, CCITT Group 4 for 1-bit ones.
#pragma once

#include <mupdf/fitz.h>

#include <cstdint>
#include <vector>

#include "core/mupdf_guard.h"

namespace doctools {

// The image drawn at width x height pixels in colorspace (device grey or RGB), over white,
// with the library's own scaler; null when it cannot be drawn.
pdsdk::FzPixmapPtr DrawImageAt(fz_context* ctx, fz_image* image, int width, int height, fz_colorspace* colorspace);

// The pixels of a grey or RGB pixmap (no alpha) as JPEG at quality 0 to 100; empty on failure.
std::vector<uint8_t> EncodeJpeg(fz_context* ctx, fz_pixmap* pixmap, int quality);

// One bit per pixel, rows padded to whole bytes: for a grey pixmap 1 where the pixel is
// light (a DeviceGray sample); for an RGB pixmap the index of the nearer of two palette
// colours (RGB, 0 to 255 each).
std::vector<uint8_t> GreyBits(fz_context* ctx, fz_pixmap* pixmap);
std::vector<uint8_t> PaletteBits(fz_context* ctx, fz_pixmap* pixmap, const uint8_t (&palette)[2][3]);

// Rows of samples from GreyBits or PaletteBits as CCITT Group 4 data that decodes back to
// them with the default parameters besides K -1 (BlackIs1 false); empty on failure.
std::vector<uint8_t> EncodeFaxG4(fz_context* ctx, const std::vector<uint8_t>& bits, int width, int height);

}  // namespace doctools
