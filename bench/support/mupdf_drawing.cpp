#include "support/mupdf_drawing.h"

namespace bench {

bool MuPdfDrawPage(fz_context* ctx, fz_document* document, int index, float dpi) {
    fz_page* page = nullptr;
    fz_pixmap* pixmap = nullptr;
    fz_device* device = nullptr;
    const bool drawn = MuPdfTry(ctx, [&] {
        page = fz_load_page(ctx, document, index);
        const fz_rect bounds = fz_bound_page(ctx, page);
        const fz_matrix ctm = fz_transform_page(bounds, dpi, 0);
        pixmap =
            fz_new_pixmap_with_bbox(ctx, fz_device_rgb(ctx), fz_round_rect(fz_transform_rect(bounds, ctm)), nullptr, 0);
        fz_clear_pixmap_with_value(ctx, pixmap, 0xFF);
        device = fz_new_draw_device(ctx, fz_identity, pixmap);
        fz_run_page(ctx, page, device, ctm, nullptr);
        fz_close_device(ctx, device);
    });
    fz_drop_device(ctx, device);
    fz_drop_pixmap(ctx, pixmap);
    fz_drop_page(ctx, page);
    return drawn;
}

}  // namespace bench
