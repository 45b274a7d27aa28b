/*
 * Renders a PDF page into tightly packed RGB bytes and compares two such renderings pixel by
 * pixel. Rows run from the top of the page down, so the functions that take page units, with y up,
 * flip y before they pick a row. Both comparisons check the sizes first, because one pixel index
 * is then used in both buffers.
 */
#include "render_compare.h"

#include <algorithm>
#include <cstdlib>

#include "core/mupdf_guard.h"

namespace writer_test {

using pdsdk::TryMu;

Rendering RenderPage(const std::filesystem::path& file, int index, const std::string& password) {
    fz_context* ctx = pdsdk::Ctx();
    // Declared outside the guarded call so that whatever was opened before a MuPDF error can still
    // be dropped below; dropping null does nothing.
    fz_document* doc = nullptr;
    fz_pixmap* pixmap = nullptr;
    const std::string path = file.string();
    const bool ok = TryMu(ctx, [&] {
        doc = fz_open_document(ctx, path.c_str());
        if (fz_needs_password(ctx, doc))
            fz_authenticate_password(ctx, doc, password.c_str());
        // The identity matrix gives one pixel per point, and the final 0 asks for no alpha
        // channel, which the three bytes per pixel below rely on.
        pixmap = fz_new_pixmap_from_page_number(ctx, doc, index, fz_identity, fz_device_rgb(ctx), 0);
    });
    Rendering r;
    if (ok && pixmap) {
        r.width = pixmap->w;
        r.height = pixmap->h;
        for (int y = 0; y < r.height; ++y) {
            // Rows are copied one at a time because stride may be larger than width * 3.
            const unsigned char* row = pixmap->samples + y * pixmap->stride;
            r.rgb.insert(r.rgb.end(), row, row + r.width * 3);
        }
    }
    fz_drop_pixmap(ctx, pixmap);
    fz_drop_document(ctx, doc);
    return r;
}

namespace {

bool PixelMatches(const Rendering& a, const Rendering& b, size_t pixel, int tolerance) {
    for (int k = 0; k < 3; ++k)
        if (std::abs(a.rgb[pixel * 3 + k] - b.rgb[pixel * 3 + k]) > tolerance)
            return false;
    return true;
}

}  // namespace

double DifferingShare(const Rendering& a, const Rendering& b, int tolerance) {
    // An empty rendering counts as wholly different, even against another empty one; this also
    // keeps the division below away from zero pixels.
    if (a.width != b.width || a.height != b.height || a.rgb.empty())
        return 1;
    const size_t pixels = static_cast<size_t>(a.width) * a.height;
    size_t differing = 0;
    for (size_t i = 0; i < pixels; ++i)
        differing += !PixelMatches(a, b, i, tolerance);
    return static_cast<double>(differing) / static_cast<double>(pixels);
}

bool SameWithin(const Rendering& a, const Rendering& b, float x0, float y0, float x1, float y1, bool outside,
                int tolerance) {
    if (a.width != b.width || a.height != b.height)
        return false;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            // Tests the pixel's centre, with y flipped: at height 300, row 0 lies at 299.5.
            const float px = x + 0.5f, py = a.height - (y + 0.5f);
            const bool in = px >= x0 && px <= x1 && py >= y0 && py <= y1;
            // The inequality selects the pixels in the box when outside is false and those beyond
            // it when outside is true.
            if (in != outside && !PixelMatches(a, b, static_cast<size_t>(y) * a.width + x, tolerance))
                return false;
        }
    }
    return true;
}

int ColorAt(const Rendering& r, float x, float y) {
    // Needs a rendering with at least one pixel. Points on or past the edge take the nearest
    // pixel: at height 300, y = 0 gives row 300, clamped to 299.
    const int px = std::clamp(static_cast<int>(x), 0, r.width - 1);
    const int py = std::clamp(static_cast<int>(r.height - y), 0, r.height - 1);
    const unsigned char* p = &r.rgb[(static_cast<size_t>(py) * r.width + px) * 3];
    return p[0] << 16 | p[1] << 8 | p[2];
}

}  // namespace writer_test
