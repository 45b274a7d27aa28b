/*
 * Turns a line style's numbers into a pen width and a dash list, from which PixelBufferDevice
 * makes its stroke.
 */
#include "implementation/render/styled_stroke.h"

namespace pdsdk {

bool StyledStrokeFor(int kind, int dashStyle, float width, int scale, StyledStroke* stroke) {
    if (kind == 1) {
        *stroke = StyledStroke{};
        return true;
    }
    if (kind != 5)
        return false;
    const float w = width;
    // Only the width takes the scale; the dashes grow with the raw width. Width 3 at scale 2 gives
    // a pen about 8 wide, and style 1 then has dashes of 8 and 7.
    stroke->width = w * 1.33333f * static_cast<float>(scale);
    switch (dashStyle) {
    case 1: stroke->dashes = {2 * w + 2, 2 * w + 1}; break;
    case 2: stroke->dashes = {3 * w + 2, 3 * w + 1}; break;
    case 3: stroke->dashes = {4 * w + 2, 4 * w + 1}; break;
    case 4: stroke->dashes = {4 * w + 2, 3 * w + 1, 2 * w + 2, 3 * w + 1}; break;
    case 5: stroke->dashes = {4 * w + 2, 3 * w + 1, 16 * w + 2, 3 * w + 1}; break;
    case 6: stroke->dashes = {8 * w + 2, 4 * w + 1, 4 * w + 2, 4 * w + 1}; break;
    default: stroke->dashes.clear(); break;
    }
    return true;
}

}  // namespace pdsdk
