// Glyph widths in the W array of a CID font.
#pragma once

#include <mupdf/pdf.h>

#include <vector>

namespace pdsdk {

// The widths of consecutive CIDs from firstCid on.
struct CidWidthRun {
    int firstCid = 0;
    std::vector<int> widths;
};

// Appends the run to a W array: "first last width" when all its widths are equal,
// "first [widths...]" otherwise. May throw (MuPDF).
void AppendCidWidthRun(fz_context* ctx, pdf_obj* w, const CidWidthRun& run);

}  // namespace pdsdk
