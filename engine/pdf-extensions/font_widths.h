// Glyph widths in the two forms PDF fonts carry them: the Widths array of a simple font
// and the W array of a CID font.
#pragma once

#include <vector>

namespace pdsdk {

// One entry of a W array: either "first last width" (uniform) or "first [widths...]".
struct CidWidthRun {
    int first = 0;
    int last = 0;
    bool uniform = false;
    std::vector<int> widths;  // one width when uniform
};

// The most frequent width, written as DW so that W lists only the others.
int DefaultCidWidth(const std::vector<int>& widths);

// The W runs for codes 0..widths.size()-1 whose width differs from defaultWidth.
std::vector<CidWidthRun> CidWidthRuns(const std::vector<int>& widths, int defaultWidth);

}  // namespace pdsdk
