// A page of a PDF drawn into a picture.
#pragma once

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include "core/mupdf_guard.h"

namespace pdsdk {

struct PagePicture {
    int width = 0;
    int height = 0;
    fz_colorspace* colours = nullptr;  // borrowed; null for RGB
    bool onWhite = false;              // else on clear
    bool withAnnotations = false;      // else the page content alone
};

// Page index of doc drawn into a new picture with alpha, toPixels mapping page space onto it;
// null when the page cannot be loaded or drawn.
FzPixmapPtr DrawPdfPage(pdf_document* doc, int index, const fz_matrix& toPixels, const PagePicture& picture);

}  // namespace pdsdk
