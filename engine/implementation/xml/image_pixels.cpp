/*
 * Renders an image at its own pixel size into RGBA whose colours are not multiplied by alpha.
 * RenderImagePixels draws the image through a MuPDF device, divides the alpha back out of the
 * colours, then applies the soft mask, undoing its matte on the way, and last the fill opacity. An
 * image that cannot be drawn, or whose loaded mask cannot be sampled, gives no result rather than
 * a partly correct one.
 */
#include "implementation/xml/image_pixels.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/mask_sampling.h"
#include "core/mupdf_guard.h"
#include "core/objects/image_object.h"

namespace pdsdk {
namespace {

// The matte colour of the image's soft mask (components 0 to 255), when it has one.
std::optional<std::array<int, 3>> MatteOf(fz_context* ctx, pdf_obj* imageDict) {
    float components[3] = {0, 0, 0};
    int count = 0;
    TryMu(ctx, [&] {
        pdf_obj* matte = pdf_dict_getp(ctx, imageDict, "SMask/Matte");
        // Without a matte array the length is 0, which is how its absence is told; components past
        // the third are ignored.
        count = std::min(pdf_array_len(ctx, matte), 3);
        for (int i = 0; i < count; ++i)
            components[i] = pdf_array_get_real(ctx, matte, i);
    });
    if (count == 0)
        return std::nullopt;
    std::array<int, 3> matte{};
    // Scales 0 to 1 up to bytes: 0.5 gives 127.5 and rounds to 128. The clamp holds values outside
    // that range.
    for (int i = 0; i < count; ++i)
        matte[i] = std::clamp(static_cast<int>(std::lround(components[i] * 255)), 0, 255);
    // A single grey component serves for red, green and blue.
    if (count == 1)
        matte[1] = matte[2] = matte[0];
    return matte;
}

// Draws image over the whole of a new pixmap of the image's pixel size, colours with alpha
// (premultiplied). A stencil mask is painted in the given colour.
fz_pixmap* DrawImage(fz_context* ctx, fz_image* image, int width, int height, const float* stencilRgb) {
    fz_pixmap* pixmap = nullptr;
    fz_device* device = nullptr;
    const bool ok = TryMu(ctx, [&] {
        pixmap = fz_new_pixmap(ctx, fz_device_rgb(ctx), width, height, nullptr, 1);
        // Starts fully transparent, so pixels a stencil mask does not paint keep alpha 0.
        fz_clear_pixmap(ctx, pixmap);
        device = fz_new_draw_device(ctx, fz_identity, pixmap);
        // MuPDF draws an image into the unit square, so scaling by width and height makes it cover
        // the pixmap exactly.
        const fz_matrix fill = fz_scale(static_cast<float>(width), static_cast<float>(height));
        if (image->imagemask)
            fz_fill_image_mask(ctx, device, image, fill, fz_device_rgb(ctx), stencilRgb, 1, fz_default_color_params);
        else
            fz_fill_image(ctx, device, image, fill, 1, fz_default_color_params);
        // Closing finishes the drawing and can throw, so it stays inside the guard; the drop below
        // happens in either case.
        fz_close_device(ctx, device);
    });
    fz_drop_device(ctx, device);
    if (!ok) {
        fz_drop_pixmap(ctx, pixmap);
        return nullptr;
    }
    return pixmap;
}

// The image's soft mask: the one its decoded image carries, or else the one its dictionary
// names. Kept for the caller; null when it has none.
fz_image* SoftMaskOf(fz_context* ctx, const PdfImage& image) {
    // An extra reference is taken here so that the caller can drop the result the same way as a
    // freshly loaded mask.
    if (fz_image* mask = image.Decoded()->mask)
        return fz_keep_image(ctx, mask);
    fz_image* mask = nullptr;
    TryMu(ctx, [&] {
        pdf_obj* smask = pdf_dict_get(ctx, image.Dict(), PDF_NAME(SMask));
        if (pdf_is_stream(ctx, smask))
            mask = pdf_load_image(ctx, pdf_get_bound_document(ctx, smask), smask);
    });
    return mask;
}

// Reverses the blending of a colour towards the matte. With value 150, matte 100 and mask 128, 50
// * 255 / 128 is 99, giving 199. The clamp catches results beyond a byte, such as 510 for value
// 200, matte 0 and mask 100. mask must not be 0.
uint8_t Unmatte(int value, int matte, int mask) {
    return static_cast<uint8_t>(std::clamp((value - matte) * 255 / mask + matte, 0, 255));
}

}  // namespace

// Looks at the alpha bytes alone, at 3, 7, 11 and so on; an empty buffer counts as opaque.
bool RgbaPixels::IsOpaque() const {
    for (size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 255)
            return false;
    return true;
}

std::optional<RgbaPixels> RenderImagePixels(const PdfImage& image, const ImageLook& look) {
    fz_image* decoded = image.Decoded();
    if (!decoded || image.Width() <= 0 || image.Height() <= 0)
        return std::nullopt;
    fz_context* ctx = Ctx();
    RgbaPixels out;
    out.width = image.Width();
    out.height = image.Height();
    // Red is the lowest byte of fillRgb: 0x0000FF gives (1, 0, 0).
    const float stencil[3] = {(look.fillRgb & 0xFF) / 255.0f, ((look.fillRgb >> 8) & 0xFF) / 255.0f,
                              ((look.fillRgb >> 16) & 0xFF) / 255.0f};
    fz_pixmap* colour = DrawImage(ctx, decoded, out.width, out.height, stencil);
    if (!colour)
        return std::nullopt;
    const size_t pixels = static_cast<size_t>(out.width) * out.height;
    out.rgba.resize(pixels * 4);
    const unsigned char* samples = fz_pixmap_samples(ctx, colour);
    const ptrdiff_t stride = fz_pixmap_stride(ctx, colour);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            const unsigned char* p = samples + y * stride + x * 4;
            uint8_t* q = &out.rgba[(static_cast<size_t>(y) * out.width + x) * 4];
            const int alpha = p[3];
            // Undoes the premultiplication: a stored 64 with alpha 128 becomes 127. Alpha 0 holds
            // no colour to recover and would divide by zero, so such a pixel turns black.
            for (int c = 0; c < 3; ++c)
                q[c] = alpha ? static_cast<uint8_t>(std::min(255, p[c] * 255 / alpha)) : 0;
            q[3] = static_cast<uint8_t>(alpha);
        }
    }
    fz_drop_pixmap(ctx, colour);

    if (fz_image* softMask = SoftMaskOf(ctx, image)) {
        const std::optional<std::vector<uint8_t>> mask = SampleMask(ctx, softMask, out.width, out.height);
        fz_drop_image(ctx, softMask);
        if (!mask)
            return std::nullopt;
        const std::optional<std::array<int, 3>> matte = MatteOf(ctx, image.Dict());
        // The mask is sampled at the image's size, so entry i belongs to pixel i; it must not hold
        // more entries than there are pixels.
        for (size_t i = 0; i < mask->size(); ++i) {
            const int m = (*mask)[i];
            uint8_t* q = &out.rgba[i * 4];
            // Where the mask is 0 the colour cannot be recovered and does not matter, since the
            // pixel's alpha becomes 0 below.
            if (matte && m != 0)
                for (int c = 0; c < 3; ++c)
                    q[c] = Unmatte(q[c], (*matte)[c], m);
            // Multiplied in rather than assigned, so transparency from the drawing itself
            // survives.
            q[3] = static_cast<uint8_t>(q[3] * m / 255);
        }
    }

    const int fillAlpha = std::clamp(static_cast<int>(std::lround(look.fillAlpha * 255)), 0, 255);
    // Full opacity changes nothing and is skipped. Adding 127 rounds to nearest: an opacity of 0.5
    // becomes 128, and alpha 201 gives 25855 / 255 = 101, where plain division would give 100.
    if (fillAlpha < 255)
        for (size_t i = 3; i < out.rgba.size(); i += 4)
            out.rgba[i] = static_cast<uint8_t>((out.rgba[i] * fillAlpha + 127) / 255);
    return out;
}

}  // namespace pdsdk
