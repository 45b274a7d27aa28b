// A recognised line cut where its words stand far apart (columns the recogniser read as one
// line), so that each piece is written over its own words.
#pragma once

#include <vector>

#include "platform/ocr/OcrEngineWrapper.h"

// The pieces of the line, in order; the line itself when no gap is wider than twice its
// height. A piece's text is its words joined by blanks, its box their union.
std::vector<OcrTextLine> SplitAtWideGaps(const OcrTextLine& line);
