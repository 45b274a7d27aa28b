// A soft mask's values on the pixel grid of the image it masks, which may differ in size.
#pragma once

#include <mupdf/fitz.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace pdsdk {

// The mask's first component (its grey, or its alpha where MuPDF loads it as alpha alone),
// nearest sample for each pixel of a width x height grid, rows from the top. Nothing when the
// mask cannot be decoded or the grid is empty.
std::optional<std::vector<uint8_t>> SampleMask(fz_context* ctx, fz_image* mask, int width, int height);

}  // namespace pdsdk
