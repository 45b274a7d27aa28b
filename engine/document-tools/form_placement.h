// Where an annotation's appearance goes when it is drawn into the page: the scale and offset
// of the "cm" that places the appearance form on the annotation's rectangle.
#pragma once

#include <mupdf/fitz.h>

#include <optional>

namespace doctools {

struct FormPlacement {
    float sx;
    float sy;
    float tx;
    float ty;
};

// The box of the appearance (its BBox) transformed by the appearance's Matrix gives a
// bounding box; the placement maps that box onto the rectangle, as a reader that draws the
// appearance does. None when the transformed box or the rectangle has no width or height.
std::optional<FormPlacement> ComputeFormPlacement(const fz_rect& rect, const fz_rect& box, const fz_matrix& matrix);

}  // namespace doctools
