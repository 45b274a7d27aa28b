// The line boxes of a run of selected page text: the engine gives one rectangle per run of
// characters, and a text markup annotation wants one quadrilateral per line of text.
#pragma once

#include <vector>

#include "pdsdk_types.h"

class IPDF_PageText;

// Merges character-run rectangles (page space, in text order) into one rectangle per line.
// A run starts a new line when it lies more than half its own height below the line so far,
// or when it begins more than 2 units left of the line's right edge; otherwise it widens the
// line. The lines come out top to bottom.
std::vector<PageRect> MergeIntoLineRects(const std::vector<PageRect>& runs);

// The line rectangles of the characters from first to second, both included, in either order.
std::vector<PageRect> CollectTextLineRects(IPDF_PageText* text, int first, int second);
