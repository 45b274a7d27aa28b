// Page boxes, rotation and the page-to-device matrix read from a page dictionary.
#pragma once

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

namespace pdsdk {

struct PageGeometry {
    fz_rect mediaBox{0, 0, 612, 792};
    fz_rect cropBox{0, 0, 612, 792};  // the crop box inside the media box: the visible page
    int rotation = 0;                 // 0, 90, 180 or 270
    float width = 612;                // width and height after rotation
    float height = 792;
    float userUnit = 1.0f;
    // Maps page space onto (0, 0)-(width, height) with y upwards and the page rotation applied.
    fz_matrix pageMatrix = fz_identity;
};

// Reads a rectangle from an inherited page attribute; false when the key holds no rectangle.
bool ReadInheritedBox(pdf_obj* page, pdf_obj* key, fz_rect* out);

PageGeometry ReadPageGeometry(pdf_obj* page);

// The page-to-device matrix for a device rectangle and extra quarter turns (clockwise).
fz_matrix DisplayMatrix(const PageGeometry& geometry, int x, int y, int width, int height, int rotate);

}  // namespace pdsdk
