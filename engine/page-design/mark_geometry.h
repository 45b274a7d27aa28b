// Small routines the mark elements share: the date stamp, the settings stream, placement
// helpers and the page box as the rotated page shows it.
#pragma once

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <string>

class MarkSettings;

namespace pdsdk {

// The current local time as a PDF date "D:YYYYMMDDHHmmSS+HH'mm'" ('Z' for UTC).
std::string GetCurrentPdfDate();

// Sets the settings text as the stream's whole data, uncompressed.
bool WriteSettingsStream(pdf_document* doc, pdf_obj* stream, const MarkSettings& settings);

// Follows m by a counter-clockwise turn of degrees about the centre of box as m maps it;
// nothing happens when the mapped box is empty.
void RotateMatrixAboutBox(fz_matrix& m, const fz_rect& box, float degrees);

// The largest uniform factor at which box mapped by m fits target; 1 when the mapped box
// has no width or height.
float GetFitScale(const fz_matrix& m, const fz_rect& box, const fz_rect& target);

// The page's /Rotate, inherited through the page tree, as quarter turns 0-3 (the value is
// divided by 90 with truncation first).
int PageQuarterTurns(pdf_obj* pageDict);

// The page's box (crop box within media box) in unrotated page space.
fz_rect PageBoundingBox(pdf_obj* pageDict);

// The displayed size as a box at the origin: width and height exchanged for quarter turns
// 1 and 3.
fz_rect DisplayedPageBox(pdf_obj* pageDict);

}  // namespace pdsdk
