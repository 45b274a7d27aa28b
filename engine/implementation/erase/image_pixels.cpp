/*
 * Clears the pixels of a placed image that fall under given rectangles and stores the outcome as a
 * new image in the PDF. DecodePlanes first splits the image into straight colour and alpha, with
 * the soft mask multiplied in. ErasePixels then maps each rectangle to a pixel range, tests the
 * pixels in it and blanks both planes; alpha becomes the new image's soft mask. Nothing is added
 * to the PDF when no visible pixel was cleared or none is left.
 */
#include "implementation/erase/image_pixels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "core/mask_sampling.h"
#include "core/mupdf_guard.h"
#include "core/objects/image_object.h"
#include "pdf-extensions/matrix_inverse.h"

namespace pdsdk {

namespace {

// Where a rectangle falls on the image's pixel grid: the pixels whose square may touch it.
fz_irect PixelRange(const fz_rect& rect, const fz_matrix& toUnit, int w, int h) {
    // Unit space has y upwards while rows count from the top, so y is flipped. On a 100 x 64
    // image, x 0.25 to 0.5 and y 0.25 to 0.5 give columns 25 to 50 and rows 32 to 48, ends
    // excluded. Rounding outwards keeps partly covered pixels in, and a rectangle off the image
    // gives an empty range.
    const fz_rect unit = fz_transform_rect(rect, toUnit);
    fz_irect range;
    range.x0 = std::max(0, static_cast<int>(std::floor(unit.x0 * w)));
    range.x1 = std::min(w, static_cast<int>(std::ceil(unit.x1 * w)));
    range.y0 = std::max(0, static_cast<int>(std::floor((1 - unit.y1) * h)));
    range.y1 = std::min(h, static_cast<int>(std::ceil((1 - unit.y0) * h)));
    return range;
}

// Whether pixel (x, y), a square of the unit image mapped by m, overlaps rect.
bool PixelTouches(int x, int y, int w, int h, const fz_matrix& m, const fz_rect& rect) {
    const fz_rect unit = fz_make_rect(static_cast<float>(x) / w, 1 - static_cast<float>(y + 1) / h,
                                      static_cast<float>(x + 1) / w, 1 - static_cast<float>(y) / h);
    // The test uses the pixel's bounding box, which for a slanted image is larger than the pixel
    // itself. Sharing just an edge does not count.
    const fz_rect box = fz_transform_rect(unit, m);
    return box.x0 < rect.x1 && rect.x0 < box.x1 && box.y0 < rect.y1 && rect.y0 < box.y1;
}

// Colour and alpha planes of the image (straight colour, the soft mask folded into alpha).
struct Planes {
    fz_pixmap* color = nullptr;  // w x h, no alpha, in a device space
    fz_pixmap* alpha = nullptr;  // w x h, gray
};

// maskValues, when given, holds the soft mask sampled to the image's width x height.
// MuPDF error discipline: may throw; the caller drops the planes.
void DecodePlanes(fz_context* ctx, fz_image* image, const unsigned char fill[3], const uint8_t* maskValues,
                  Planes* planes) {
    fz_pixmap* decoded = nullptr;
    fz_pixmap* converted = nullptr;
    // Both are assigned inside fz_try and read in fz_always, so fz_var keeps their values intact
    // across a longjmp.
    fz_var(decoded);
    fz_var(converted);
    fz_try(ctx) {
        decoded = fz_get_pixmap_from_image(ctx, image, nullptr, nullptr, nullptr, nullptr);
        const int w = decoded->w, h = decoded->h;
        // maskValues is indexed below with the decoded width, so its rows would be misread at
        // another size.
        if (maskValues && (w != image->w || h != image->h))
            fz_throw(ctx, FZ_ERROR_GENERIC, "image decoded at another size than its mask was sampled to");
        fz_colorspace* space = image->imagemask ? fz_device_rgb(ctx) : decoded->colorspace;
        // Device gray, RGB and CMYK stay as they are; other spaces are converted to RGB. An image
        // mask has no colour of its own and takes fill.
        if (!image->imagemask && !fz_colorspace_is_device_gray(ctx, space) &&
            !fz_colorspace_is_device_cmyk(ctx, space) &&
            !(fz_colorspace_is_rgb(ctx, space) && fz_colorspace_is_device(ctx, space))) {
            converted =
                fz_convert_pixmap(ctx, decoded, fz_device_rgb(ctx), nullptr, nullptr, fz_default_color_params, 1);
            space = fz_device_rgb(ctx);
        }
        fz_pixmap* source = converted ? converted : decoded;

        planes->color = fz_new_pixmap(ctx, space, w, h, nullptr, 0);
        planes->alpha = fz_new_pixmap(ctx, fz_device_gray(ctx), w, h, nullptr, 0);
        const int colors = fz_colorspace_n(ctx, space);
        const int sourceN = source->n;
        const bool sourceAlpha = source->alpha != 0;
        for (int y = 0; y < h; ++y) {
            const unsigned char* s = source->samples + y * source->stride;
            unsigned char* c = planes->color->samples + y * planes->color->stride;
            unsigned char* a = planes->alpha->samples + y * planes->alpha->stride;
            const uint8_t* m = maskValues ? maskValues + static_cast<size_t>(y) * static_cast<size_t>(w) : nullptr;
            for (int x = 0; x < w; ++x, s += sourceN, c += colors) {
                int alpha = sourceAlpha ? s[sourceN - 1] : 255;
                // The two opacities multiply: 200 and 128 give 200 * 128 / 255 = 100.
                if (m)
                    alpha = alpha * m[x] / 255;
                a[x] = static_cast<unsigned char>(alpha);
                // Samples with alpha are premultiplied, so the colour is divided out again: 64 at
                // alpha 128 becomes 64 * 255 / 128 = 127. At alpha 0 there is no colour to recover
                // and 0 is stored.
                for (int k = 0; k < colors; ++k) {
                    if (image->imagemask)
                        c[k] = fill[k];
                    else if (sourceAlpha)
                        c[k] =
                            s[sourceN - 1] ? static_cast<unsigned char>(std::min(255, s[k] * 255 / s[sourceN - 1])) : 0;
                    else
                        c[k] = s[k];
                }
            }
        }
    }
    fz_always(ctx) {
        fz_drop_pixmap(ctx, converted);
        fz_drop_pixmap(ctx, decoded);
    }
    fz_catch(ctx) { fz_rethrow(ctx); }
}

}  // namespace

// Sets *result only when it returns kChanged.
PixelErase ErasePixels(pdf_document* doc, const PageImageObject& object, const std::vector<fz_rect>& rects,
                       std::shared_ptr<PdfImage>* result) {
    const PdfImage* source = object.Image().get();
    fz_image* decodedImage = source ? source->Decoded() : nullptr;
    const fz_matrix m = object.Matrix();
    const std::optional<fz_matrix> inverse = Inverse(m);
    if (!decodedImage || !inverse)
        return PixelErase::kFailed;
    const fz_matrix toUnit = *inverse;

    unsigned char fill[3] = {0, 0, 0};
    if (const ColorStateData* colors = object.ColorState()) {
        // A value of -1 leaves the fill black. The low byte is red: 0x332211 gives 0x11, 0x22,
        // 0x33.
        const int packed = colors->fillRGB;
        if (packed != -1) {
            fill[0] = packed & 0xFF;
            fill[1] = (packed >> 8) & 0xFF;
            fill[2] = (packed >> 16) & 0xFF;
        }
    }

    fz_context* ctx = Ctx();
    std::optional<std::vector<uint8_t>> maskValues;
    if (decodedImage->mask && !decodedImage->imagemask) {
        maskValues = SampleMask(ctx, decodedImage->mask, decodedImage->w, decodedImage->h);
        if (!maskValues)
            return PixelErase::kFailed;
    }
    const uint8_t* mask = maskValues ? maskValues->data() : nullptr;
    // Declared outside the TryMu body, so that what a throw leaves behind is still dropped below.
    Planes planes;
    int cleared = 0;
    int visible = 0;
    fz_image* image = nullptr;
    pdf_obj* stream = nullptr;
    const fz_rect* areas = rects.data();
    const size_t areaCount = rects.size();
    const bool ok = TryMu(ctx, [&] {
        DecodePlanes(ctx, decodedImage, fill, mask, &planes);
        const int w = planes.alpha->w, h = planes.alpha->h;
        // Blank is no ink in CMYK and full brightness in gray and RGB.
        const unsigned char paper = fz_colorspace_is_device_cmyk(ctx, planes.color->colorspace) ? 0 : 255;
        for (size_t r = 0; r < areaCount; ++r) {
            const fz_irect range = PixelRange(areas[r], toUnit, w, h);
            for (int y = range.y0; y < range.y1; ++y) {
                unsigned char* a = planes.alpha->samples + y * planes.alpha->stride;
                unsigned char* c = planes.color->samples + y * planes.color->stride;
                for (int x = range.x0; x < range.x1; ++x) {
                    if (!PixelTouches(x, y, w, h, m, areas[r]))
                        continue;
                    // Counts a pixel only if it was visible, so overlapping rectangles do not
                    // count one twice.
                    cleared += a[x] != 0;
                    a[x] = 0;
                    // The colour is overwritten as well, so the erased content does not stay in
                    // the data behind a transparent alpha.
                    std::fill_n(c + x * planes.color->n, planes.color->n, paper);
                }
            }
        }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                visible += planes.alpha->samples[y * planes.alpha->stride + x] != 0;
        if (cleared == 0 || visible == 0)
            return;
        fz_image* maskImage = fz_new_image_from_pixmap(ctx, planes.alpha, nullptr);
        fz_try(ctx) {
            image = fz_new_image_from_pixmap(ctx, planes.color, maskImage);
            stream = pdf_add_image(ctx, doc, image);
        }
        // image holds its own reference to the mask, so this one is released whether or not the
        // block threw.
        fz_always(ctx) { fz_drop_image(ctx, maskImage); }
        fz_catch(ctx) { fz_rethrow(ctx); }
    });
    fz_drop_pixmap(ctx, planes.color);
    fz_drop_pixmap(ctx, planes.alpha);
    const PdfObjPtr streamHolder(stream);
    PixelErase outcome = PixelErase::kFailed;
    // cleared is tested first: an image that was fully transparent already is untouched, not gone.
    if (ok && cleared == 0)
        outcome = PixelErase::kUntouched;
    else if (ok && visible == 0)
        outcome = PixelErase::kAllGone;
    else if (ok && stream) {
        *result = PdfImage::FromStream(stream, image);
        outcome = PixelErase::kChanged;
    }
    // image can be set even when pdf_add_image threw, so it is dropped whatever the outcome.
    if (image)
        fz_drop_image(ctx, image);
    return outcome;
}

}  // namespace pdsdk
