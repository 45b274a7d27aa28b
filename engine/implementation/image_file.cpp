/*
 * Decodes an image file through MuPDF into device RGB, keeping any transparency, then copies the
 * samples row by row into a newly allocated engine bitmap with red and blue swapped. The copying
 * step only borrows its pixmap, so the loader still has to free everything it created, whether or
 * not the copy succeeded.
 */
#include "implementation/image_file.h"

#include "implementation/dibitmap.h"
#include "core/mupdf_guard.h"

namespace pdsdk {

EngineBitmap* LoadBitmapFile(const std::string& path) {
    fz_context* ctx = Ctx();
    fz_image* image = nullptr;
    fz_pixmap* decoded = nullptr;
    fz_pixmap* rgb = nullptr;
    const bool ok = TryMu(ctx, [&] {
        image = fz_new_image_from_file(ctx, path.c_str());
        decoded = fz_get_pixmap_from_image(ctx, image, nullptr, nullptr, nullptr, nullptr);
        rgb = fz_convert_pixmap(ctx, decoded, fz_device_rgb(ctx), nullptr, nullptr, fz_default_color_params, 1);
    });
    // These take whatever was made before an error, so a decoded pixmap is released even when its
    // conversion to RGB threw.
    FzPixmapPtr rgbHolder(rgb);
    FzPixmapPtr decodedHolder(decoded);
    if (image)
        fz_drop_image(ctx, image);
    if (!ok || !rgb)
        return nullptr;
    return BitmapFromRgbPixmap(rgb);
}

EngineBitmap* BitmapFromRgbPixmap(fz_pixmap* rgb) {
    fz_context* ctx = Ctx();
    const int width = fz_pixmap_width(ctx, rgb);
    const int height = fz_pixmap_height(ctx, rgb);
    const bool alpha = fz_pixmap_alpha(ctx, rgb) != 0;
    const int n = fz_pixmap_components(ctx, rgb);
    // The component count includes alpha. CMYK without alpha also has 4 components, so the alpha
    // flag has to pick the expected count.
    if (n != (alpha ? 4 : 3))
        return nullptr;
    EngineBitmap* bitmap = EngineBitmap::Create(alpha ? kBitmapArgb : kBitmapRgb, width, height);
    if (!bitmap->GetBuffer()) {
        delete bitmap;
        return nullptr;
    }
    const unsigned char* samples = fz_pixmap_samples(ctx, rgb);
    const ptrdiff_t stride = fz_pixmap_stride(ctx, rgb);
    const int outBytes = alpha ? 4 : 3;
    for (int y = 0; y < height; ++y) {
        const unsigned char* s = samples + y * stride;
        uint8_t* d = bitmap->GetBuffer() + static_cast<size_t>(y) * bitmap->GetPitch();
        for (int x = 0; x < width; ++x, s += n, d += outBytes) {
            // With alpha 128, a stored 64 becomes 64 * 255 / 128 = 127; alpha 0 gives 0 and avoids
            // the division.
            uint8_t a = alpha ? s[3] : 255;
            // MuPDF keeps premultiplied samples; the bitmap stores straight colour.
            auto straight = [a](unsigned char c) -> uint8_t { return a == 0 ? 0 : static_cast<uint8_t>(c * 255 / a); };
            d[0] = alpha ? straight(s[2]) : s[2];
            d[1] = alpha ? straight(s[1]) : s[1];
            d[2] = alpha ? straight(s[0]) : s[0];
            if (alpha)
                d[3] = a;
        }
    }
    return bitmap;
}

}  // namespace pdsdk
