/*
 * Turns an image's own brightness into its soft mask: samples pass through a 256-entry table to
 * linear light, are reduced to grey, inverted and stored as the image's SMask.
 * AddLuminanceSoftMask decodes and stores in two separately guarded steps, because a failed decode
 * still answers true while a failed store answers false.
 */
#include "document-tools/luminance_mask.h"

#include <cmath>

#include "core/mupdf_guard.h"

namespace pdsdk {

namespace {

std::array<uint8_t, 256> MakeSrgbToLinearTable() {
    std::array<uint8_t, 256> table{};
    for (int i = 0; i < 256; ++i) {
        const double c = i / 255.0;
        // The two branches of the sRGB curve. Rounding flattens the darkest values: 6 still gives
        // 0, 7 gives 1, and 128 gives 55.
        const double linear = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        table[i] = static_cast<uint8_t>(std::lround(255 * linear));
    }
    return table;
}

// Whether the image carries a mask already: a stencil or colour-key "Mask", or an "SMask".
// May throw.
bool HasMask(fz_context* ctx, pdf_obj* image) {
    pdf_obj* mask = pdf_dict_get(ctx, image, PDF_NAME(Mask));
    pdf_obj* softMask = pdf_dict_get(ctx, image, PDF_NAME(SMask));
    // A stencil mask is a stream, which MuPDF also counts as a dictionary; a colour key is an
    // array.
    return pdf_is_dict(ctx, mask) || pdf_is_array(ctx, mask) || pdf_is_dict(ctx, softMask);
}

// Replaces every sample byte of the pixmap by change(byte).
template <typename Change>
void ChangeSamples(fz_context* ctx, fz_pixmap* pixmap, Change change) {
    unsigned char* samples = fz_pixmap_samples(ctx, pixmap);
    const size_t rowBytes = static_cast<size_t>(fz_pixmap_width(ctx, pixmap)) * fz_pixmap_components(ctx, pixmap);
    for (int y = 0; y < fz_pixmap_height(ctx, pixmap); ++y) {
        // Rows are stepped by stride, which may exceed rowBytes through padding.
        unsigned char* row = samples + static_cast<ptrdiff_t>(y) * fz_pixmap_stride(ctx, pixmap);
        for (size_t x = 0; x < rowBytes; ++x)
            row[x] = change(row[x]);
    }
}

// The grey pixmap of the image's linearised, inverted brightness. May throw.
fz_pixmap* InvertedLuminance(fz_context* ctx, pdf_document* doc, pdf_obj* image) {
    fz_image* decoded = pdf_load_image(ctx, doc, image);
    fz_pixmap* pixels = nullptr;
    fz_pixmap* rgb = nullptr;
    fz_pixmap* grey = nullptr;
    // Assigned inside fz_try and read after a possible longjmp: without fz_var the drops below
    // could see stale pointers.
    fz_var(pixels);
    fz_var(rgb);
    fz_try(ctx) {
        pixels = fz_get_pixmap_from_image(ctx, decoded, nullptr, nullptr, nullptr, nullptr);
        rgb = fz_convert_pixmap(ctx, pixels, fz_device_rgb(ctx), nullptr, nullptr, fz_default_color_params, 0);
        const std::array<uint8_t, 256>& table = SrgbToLinearTable();
        ChangeSamples(ctx, rgb, [&table](unsigned char v) { return table[v]; });
        // Grey comes after linearising, so that the channels are weighted as light and not as
        // encoded values.
        grey = fz_convert_pixmap(ctx, rgb, fz_device_gray(ctx), nullptr, nullptr, fz_default_color_params, 0);
        ChangeSamples(ctx, grey, [](unsigned char v) { return static_cast<unsigned char>(255 - v); });
    }
    fz_always(ctx) {
        fz_drop_pixmap(ctx, rgb);
        fz_drop_pixmap(ctx, pixels);
        fz_drop_image(ctx, decoded);
    }
    fz_catch(ctx) { fz_rethrow(ctx); }
    return grey;
}

}  // namespace

const std::array<uint8_t, 256>& SrgbToLinearTable() {
    static const std::array<uint8_t, 256> table = MakeSrgbToLinearTable();
    return table;
}

bool AddLuminanceSoftMask(pdf_document* doc, pdf_obj* image) {
    fz_context* ctx = Ctx();
    // Starts true so that an error in HasMask leaves the image untouched.
    bool masked = true;
    fz_pixmap* mask = nullptr;
    TryMu(ctx, [&] {
        masked = HasMask(ctx, image);
        if (!masked)
            mask = InvertedLuminance(ctx, doc, image);
    });
    if (masked || !mask)
        return true;
    fz_image* maskImage = nullptr;
    const bool ok = TryMu(ctx, [&] {
        maskImage = fz_new_image_from_pixmap(ctx, mask, nullptr);
        // Hands over the reference that pdf_add_image returns, so only maskImage and mask remain
        // to be dropped, on success and failure alike.
        pdf_dict_put_drop(ctx, image, PDF_NAME(SMask), pdf_add_image(ctx, doc, maskImage));
    });
    fz_drop_image(ctx, maskImage);
    fz_drop_pixmap(ctx, mask);
    return ok;
}

}  // namespace pdsdk
