// Where a popup goes beside the annotation it belongs to.
#pragma once

#include "pdsdk_types.h"

// Where a popup of the size goes beside the anchor (client rectangles): below or above the
// anchor, whichever side the point is nearer, else beside it, kept 8 pixels inside the
// bounds. The margin is the popup's own border and is left out of the layout.
IntRect PlacePopupNear(const IntRect& anchor, IntPoint point, int width, int height, const IntRect& bounds, int margin);
