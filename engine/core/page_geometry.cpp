/*
 * Reads a page's boxes, rotation and unit, and builds the matrices that take page space to an
 * upright page and on to a device rectangle. ReadPageGeometry starts from the struct's defaults
 * and keeps them where the media box is missing or empty. DisplayMatrix needs the width, height
 * and pageMatrix to come from the same reading, as it scales the page matrix's result by that
 * size.
 */
#include "core/page_geometry.h"

#include <algorithm>

#include "core/mupdf_guard.h"

namespace pdsdk {

bool ReadInheritedBox(pdf_obj* page, pdf_obj* key, fz_rect* out) {
    fz_context* ctx = Ctx();
    bool found = false;
    TryMu(ctx, [&] {
        pdf_obj* box = pdf_dict_get_inheritable(ctx, page, key);
        if (!pdf_is_array(ctx, box) || pdf_array_len(ctx, box) < 4)
            return;
        // The corners may come in any order and are sorted below: [612 792 0 0] gives (0, 0)-(612,
        // 792).
        const float x1 = pdf_array_get_real(ctx, box, 0);
        const float y1 = pdf_array_get_real(ctx, box, 1);
        const float x2 = pdf_array_get_real(ctx, box, 2);
        const float y2 = pdf_array_get_real(ctx, box, 3);
        *out = fz_make_rect(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
        // Set only after all four numbers are read, so an error on the way leaves found false and
        // out untouched.
        found = true;
    });
    return found;
}

PageGeometry ReadPageGeometry(pdf_obj* page) {
    fz_context* ctx = Ctx();
    PageGeometry g;
    fz_rect media;
    if (ReadInheritedBox(page, PDF_NAME(MediaBox), &media) && !fz_is_empty_rect(media))
        g.mediaBox = media;
    g.cropBox = g.mediaBox;
    fz_rect crop;
    if (ReadInheritedBox(page, PDF_NAME(CropBox), &crop)) {
        // A crop box reaching outside the media box is cut to it; one that misses it entirely is
        // ignored, and the media box stays the visible area.
        const fz_rect visible = fz_intersect_rect(crop, g.mediaBox);
        if (!fz_is_empty_rect(visible))
            g.cropBox = visible;
    }
    int rotate = 0;
    float unit = 1.0f;
    TryMu(ctx, [&] {
        rotate = pdf_to_int(ctx, pdf_dict_get_inheritable(ctx, page, PDF_NAME(Rotate)));
        pdf_obj* u = pdf_dict_get_inheritable(ctx, page, PDF_NAME(UserUnit));
        if (pdf_is_number(ctx, u))
            unit = pdf_to_real(ctx, u);
    });
    // Brings any multiple of 90 into 0 to 270: -90 gives -1, then 3, then 270, and 450 gives 90.
    // Other angles drop toward zero to a quarter turn, so 45 gives 0.
    rotate = ((rotate / 90) % 4 + 4) % 4 * 90;
    g.rotation = rotate;
    g.userUnit = unit;
    const fz_rect& b = g.cropBox;
    const float w = b.x1 - b.x0;
    const float h = b.y1 - b.y0;
    switch (rotate) {
    case 90:
        // (x, y) goes to (y - y0, x1 - x): the box's lower left corner lands at the upper left, a
        // clockwise turn, and width and height swap.
        g.pageMatrix = fz_make_matrix(0, -1, 1, 0, -b.y0, b.x1);
        g.width = h;
        g.height = w;
        break;
    case 180:
        g.pageMatrix = fz_make_matrix(-1, 0, 0, -1, b.x1, b.y1);
        g.width = w;
        g.height = h;
        break;
    case 270:
        g.pageMatrix = fz_make_matrix(0, 1, -1, 0, b.y1, -b.x0);
        g.width = h;
        g.height = w;
        break;
    default:
        g.pageMatrix = fz_make_matrix(1, 0, 0, 1, -b.x0, -b.y0);
        g.width = w;
        g.height = h;
        break;
    }
    return g;
}

fz_matrix DisplayMatrix(const PageGeometry& g, int x, int y, int width, int height, int rotate) {
    if (g.width == 0 || g.height == 0)
        return fz_identity;
    const float left = static_cast<float>(x);
    const float top = static_cast<float>(y);
    const float right = static_cast<float>(x + width);
    const float bottom = static_cast<float>(y + height);
    // Points 0, 1 and 2 are the device places of the page's lower left, upper left and lower right
    // corners.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    switch (((rotate % 4) + 4) % 4) {
    case 0: x0 = left, y0 = bottom, x1 = left, y1 = top, x2 = right, y2 = bottom; break;
    case 1: x0 = left, y0 = top, x1 = right, y1 = top, x2 = left, y2 = bottom; break;
    case 2: x0 = right, y0 = top, x1 = right, y1 = bottom, x2 = left, y2 = top; break;
    default: x0 = right, y0 = bottom, x1 = left, y1 = bottom, x2 = right, y2 = top; break;
    }
    // For a 612 by 792 page shown at (0, 0) in 306 by 396 without a turn, this is (0.5, 0, 0,
    // -0.5, 0, 396): the negative d flips y to run downwards.
    const fz_matrix device =
        fz_make_matrix((x2 - x0) / g.width, (y2 - y0) / g.width, (x1 - x0) / g.height, (y1 - y0) / g.height, x0, y0);
    return fz_concat(g.pageMatrix, device);
}

}  // namespace pdsdk
