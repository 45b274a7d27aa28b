/*
 * Draws one PDF page into a pixmap the caller then owns. MuPDF calls that can throw run inside
 * TryMu, while the objects they create are declared outside it, so whatever was made before a
 * failure is still released afterwards.
 */
#include "page-design/page_picture.h"

namespace pdsdk {

FzPixmapPtr DrawPdfPage(pdf_document* doc, int index, const fz_matrix& toPixels, const PagePicture& picture) {
    fz_context* ctx = Ctx();
    pdf_page* page = nullptr;
    fz_pixmap* pixmap = nullptr;
    fz_device* device = nullptr;
    const bool ok = TryMu(ctx, [&] {
        page = pdf_load_page(ctx, doc, index);
        fz_matrix toMuPdf = fz_identity;
        pdf_page_transform(ctx, page, nullptr, &toMuPdf);
        // Running a page prepends its own transform; its inverse leaves page space.
        const fz_matrix ctm = fz_concat(fz_invert_matrix(toMuPdf), toPixels);
        fz_colorspace* colours = picture.colours ? picture.colours : fz_device_rgb(ctx);
        pixmap = fz_new_pixmap(ctx, colours, picture.width, picture.height, nullptr, 1);
        if (picture.onWhite)
            fz_clear_pixmap_with_value(ctx, pixmap, 255);
        else
            fz_clear_pixmap(ctx, pixmap);
        device = fz_new_draw_device(ctx, fz_identity, pixmap);
        if (picture.withAnnotations)
            fz_run_page(ctx, &page->super, device, ctm, nullptr);
        else
            pdf_run_page_contents(ctx, page, device, ctm, nullptr);
        // Closing finishes pending drawing and can itself throw, so it belongs to the guarded
        // part, ahead of the drop.
        fz_close_device(ctx, device);
    });
    fz_drop_device(ctx, device);
    if (page)
        fz_drop_page(ctx, &page->super);
    // Takes ownership even after a failure, so a half-drawn pixmap is freed when null is returned.
    FzPixmapPtr drawn(pixmap);
    return ok ? std::move(drawn) : nullptr;
}

}  // namespace pdsdk
