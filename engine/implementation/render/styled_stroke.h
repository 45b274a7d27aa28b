// The line styles of styled lines: a solid hairline, or a line of a width scaled for the
// screen with one of six dash patterns.
#pragma once

#include <mupdf/fitz.h>

#include <vector>

namespace pdsdk {

struct StyledStroke {
    float width = 1.0f;
    std::vector<float> dashes;  // device units; empty for a solid line
};

// The stroke of kind 1 (solid, one pixel) or kind 5 (width x 1.33333 x scale, dashed by
// dashStyle 1-6, solid for any other style); false for any other kind, which draws nothing.
bool StyledStrokeFor(int kind, int dashStyle, float width, int scale, StyledStroke* stroke);

}  // namespace pdsdk
