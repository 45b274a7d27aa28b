// A soft mask from a picture's own brightness, for signatures photographed or scanned on
// light paper: dark strokes stay, the light background becomes transparent.
#pragma once

#include <array>
#include <cstdint>

#include <mupdf/pdf.h>

namespace pdsdk {

// Each 8-bit sRGB value mapped to its linear light, on the same 0-255 scale (rounded).
const std::array<uint8_t, 256>& SrgbToLinearTable();

// Gives the image XObject an "SMask": every sample linearised, the result as grey levels,
// inverted, so that white is transparent and black opaque. Does nothing to an image that
// has a mask or soft mask already, or that cannot be decoded. False when MuPDF fails
// while adding it.
bool AddLuminanceSoftMask(pdf_document* doc, pdf_obj* image);

}  // namespace pdsdk
