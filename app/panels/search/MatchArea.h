// The part of a match that is shown: the union of its rectangles on the first line it covers.
#pragma once

#include <vector>

#include "pdsdk_types.h"

// Starts with the first rectangle and grows by each following one until one lies on a lower
// line (more than half its height below) or starts left of the union's right edge (a wrapped
// line). All zero for no rectangles. Page space, y up.
FloatRect FirstLineArea(const std::vector<PageRect>& rects);
