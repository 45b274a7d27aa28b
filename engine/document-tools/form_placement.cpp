/*
 * Solves, for each axis on its own, the scale and offset that carry the transformed box onto the
 * rectangle.
 */
#include "document-tools/form_placement.h"

namespace doctools {

std::optional<FormPlacement> ComputeFormPlacement(const fz_rect& rect, const fz_rect& box, const fz_matrix& matrix) {
    const fz_rect placed = fz_transform_rect(box, matrix);
    const float width = placed.x1 - placed.x0;
    const float height = placed.y1 - placed.y0;
    // The negated comparisons also refuse NaN sides, and they must come before the divisions.
    if (!(width > 0) || !(height > 0) || !(rect.x1 > rect.x0) || !(rect.y1 > rect.y0))
        return std::nullopt;
    FormPlacement placement;
    placement.sx = (rect.x1 - rect.x0) / width;
    placement.sy = (rect.y1 - rect.y0) / height;
    // The offset is taken from the scaled corner: a box placed from 10 to 60 on a rectangle from
    // 100 to 200 gives sx 2 and tx 80, so 10 lands on 100.
    placement.tx = rect.x0 - placed.x0 * placement.sx;
    placement.ty = rect.y0 - placed.y0 * placement.sy;
    return placement;
}

}  // namespace doctools
