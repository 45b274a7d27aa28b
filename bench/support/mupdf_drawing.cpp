/*
 * Draws pages through MuPDF, either straight from the document or from a display list recorded
 * earlier. Both ways go through DrawBounds, which sets up the pixmap and the device, and differ in
 * the callback that sends the content to that device. The pixmap is dropped after the drawing, so
 * callers learn only whether it succeeded.
 */
#include "support/mupdf_drawing.h"

namespace bench {

namespace {

// Draws what run draws (given the device and the page's transform) into a white RGB pixmap of
// the bounds at the resolution; false when MuPDF threw.
template <typename Run>
bool DrawBounds(fz_context* ctx, fz_rect bounds, float dpi, Run&& run) {
    // Declared outside the body so that both can be dropped after a throw; whichever was not made
    // yet is still null, which the drop calls accept.
    fz_pixmap* pixmap = nullptr;
    fz_device* device = nullptr;
    const bool drawn = MuPdfTry(ctx, [&] {
        const fz_matrix ctm = fz_transform_page(bounds, dpi, 0);
        pixmap =
            fz_new_pixmap_with_bbox(ctx, fz_device_rgb(ctx), fz_round_rect(fz_transform_rect(bounds, ctm)), nullptr, 0);
        fz_clear_pixmap_with_value(ctx, pixmap, 0xFF);
        device = fz_new_draw_device(ctx, fz_identity, pixmap);
        run(device, ctm);
        // Closing completes the drawing and has to come before the drop, which does not do it.
        fz_close_device(ctx, device);
    });
    fz_drop_device(ctx, device);
    fz_drop_pixmap(ctx, pixmap);
    return drawn;
}

}  // namespace

MuPdfOpenDocument::MuPdfOpenDocument(const std::string& path)
    : ctx_(fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT)) {
    fz_page* page = nullptr;
    MuPdfTry(ctx_, [&] {
        fz_register_document_handlers(ctx_);
        document_ = fz_open_document(ctx_, path.c_str());
        pages_ = fz_count_pages(ctx_, document_);
        page = fz_load_page(ctx_, document_, 0);
        const fz_rect bounds = fz_bound_page(ctx_, page);
        firstPageWidth_ = bounds.x1 - bounds.x0;
    });
    fz_drop_page(ctx_, page);
}

MuPdfOpenDocument::~MuPdfOpenDocument() {
    // The document goes first because dropping it still needs the context.
    fz_drop_document(ctx_, document_);
    fz_drop_context(ctx_);
}

float MuPdfOpenDocument::DpiForWidth(int pixels) const {
    constexpr float kPointsPerInch = 72;
    // For a first page 612 points wide and 1224 pixels wanted, this gives 1224 * 72 / 612 = 144
    // dpi.
    return firstPageWidth_ > 0 ? pixels * kPointsPerInch / firstPageWidth_ : 0;
}

bool MuPdfDrawPage(fz_context* ctx, fz_document* document, int index, float dpi) {
    fz_page* page = nullptr;
    bool drawn = MuPdfTry(ctx, [&] { page = fz_load_page(ctx, document, index); });
    drawn = drawn && DrawBounds(ctx, fz_bound_page(ctx, page), dpi, [&](fz_device* device, fz_matrix ctm) {
                fz_run_page(ctx, page, device, ctm, nullptr);
            });
    fz_drop_page(ctx, page);
    return drawn;
}

MuPdfDisplayList MuPdfRecordPage(fz_context* ctx, fz_document* document, int index) {
    fz_display_list* list = nullptr;
    MuPdfTry(ctx, [&] { list = fz_new_display_list_from_page_number(ctx, document, index); });
    // The deleter keeps ctx, so the list must be gone before that context is dropped.
    return MuPdfDisplayList(list, DisplayListDropper{ctx});
}

bool MuPdfDrawList(fz_context* ctx, fz_display_list* list, float dpi) {
    return DrawBounds(ctx, fz_bound_display_list(ctx, list), dpi, [&](fz_device* device, fz_matrix ctm) {
        fz_run_display_list(ctx, list, device, ctm, fz_infinite_rect, nullptr);
    });
}

}  // namespace bench
