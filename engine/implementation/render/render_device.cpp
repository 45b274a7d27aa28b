/*
 * Draws pixels, rectangles, paths, bitmaps and recorded layers onto a PixelTarget. Each operation
 * is cut to the current clip, which starts as the whole target and only narrows until a restore.
 * Simple fills write the samples of a TargetWindow directly, and opaque bitmaps are copied.
 * Everything else goes through Run, which sets up MuPDF's draw device over the clipped box and,
 * when colours are translated, an extra layer in between.
 */
#include "implementation/render/render_device.h"

#include <cstring>

#include "implementation/dibitmap.h"

namespace pdsdk {
namespace {

// A bitmap blend type as MuPDF's blend mode: 0-11 the separable modes in the same order,
// 21-24 hue, saturation, colour, luminosity; anything else normal.
int MuBlendMode(int blendType) {
    if (blendType >= 0 && blendType <= 11)
        return blendType;
    // For example, 22 gives FZ_BLEND_HUE + 1, which is saturation.
    if (blendType >= 21 && blendType <= 24)
        return FZ_BLEND_HUE + (blendType - 21);
    return FZ_BLEND_NORMAL;
}

// Composites a premultiplied B G R A layer over a pixmap of the same bounds.
void CompositeOver(fz_pixmap* dest, const fz_pixmap* layer) {
    for (int y = 0; y < dest->h; ++y) {
        uint8_t* d = dest->samples + static_cast<size_t>(y) * dest->stride;
        const uint8_t* s = layer->samples + static_cast<size_t>(y) * layer->stride;
        for (int x = 0; x < dest->w; ++x, d += dest->n, s += 4) {
            // The layer's colours already include its alpha, so only the destination is scaled.
            // With s = 100, alpha 128 and d = 200, keep is 127, the scaled destination is 100 and
            // the result 200. As no premultiplied colour exceeds its alpha, the sum stays within
            // 255; adding 127 rounds the division to nearest.
            const int keep = 255 - s[3];
            for (int c = 0; c < 3; ++c)
                d[c] = static_cast<uint8_t>(s[c] + (d[c] * keep + 127) / 255);
            if (dest->n == 4)
                d[3] = static_cast<uint8_t>(s[3] + (d[3] * keep + 127) / 255);
        }
    }
}

}  // namespace

// Splits the colour without premultiplying it: 0x80FF0000 becomes red 1, green 0, blue 0 with
// alpha 128/255, about 0.5.
MuColor ToMuColor(uint32_t argb) {
    return MuColor{{((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f},
                   ((argb >> 24) & 0xFF) / 255.0f};
}

RenderDevice::RenderDevice(const PixelTarget& target) : target_(target), clip_(target.Bounds()) {}

void RenderDevice::SaveState() { saved_.push_back(clip_); }

void RenderDevice::RestoreState(bool keepSaved) {
    if (saved_.empty()) {
        clip_ = target_.Bounds();
        return;
    }
    // With keepSaved the entry stays on the stack, so the next restore returns to this same clip;
    // otherwise each restore must pair with one SaveState.
    clip_ = saved_.back();
    if (!keepSaved)
        saved_.pop_back();
}

bool RenderDevice::SetClipRect(const fz_irect& rect) {
    clip_ = fz_intersect_irect(clip_, rect);
    return true;
}

// A pixel outside the clip returns false, whereas FillRect counts an empty intersection as
// success.
bool RenderDevice::SetPixel(int x, int y, uint32_t argb) {
    const fz_irect pixel = fz_make_irect(x, y, x + 1, y + 1);
    if (fz_is_empty_irect(fz_intersect_irect(pixel, clip_)))
        return false;
    TargetWindow window(target_, pixel);
    fz_pixmap* p = window.Pixmap();
    if (!p)
        return false;
    // Only a four-component pixmap can store the alpha, and its colours must then be
    // premultiplied: 200 at alpha 128 is stored as 100. With three components the alpha is ignored
    // and the colour is written in full.
    const int alpha = p->n == 4 ? static_cast<int>(argb >> 24) : 255;
    const uint8_t bgr[3] = {static_cast<uint8_t>(argb), static_cast<uint8_t>(argb >> 8),
                            static_cast<uint8_t>(argb >> 16)};
    for (int c = 0; c < 3; ++c)
        p->samples[c] = static_cast<uint8_t>((bgr[c] * alpha + 127) / 255);
    if (p->n == 4)
        p->samples[3] = static_cast<uint8_t>(alpha);
    return true;
}

bool RenderDevice::FillRect(const fz_irect& rect, uint32_t argb) {
    const fz_irect box = fz_intersect_irect(rect, clip_);
    if (fz_is_empty_irect(box))
        return true;
    TargetWindow window(target_, box);
    fz_pixmap* p = window.Pixmap();
    if (!p)
        return false;
    const int alpha = static_cast<int>(argb >> 24);
    const int keep = 255 - alpha;
    const int bgr[3] = {static_cast<int>(argb & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
                        static_cast<int>((argb >> 16) & 0xFF)};
    if (alpha == 255) {
        // An opaque fill replaces the pixels: one row is built and copied to the others.
        uint8_t* first = p->samples;
        for (int x = 0; x < p->w; ++x) {
            for (int c = 0; c < 3; ++c)
                first[x * p->n + c] = static_cast<uint8_t>(bgr[c]);
            if (p->n == 4)
                first[x * p->n + 3] = 0xFF;
        }
        for (int y = 1; y < p->h; ++y)
            std::memcpy(p->samples + static_cast<size_t>(y) * p->stride, first, static_cast<size_t>(p->w) * p->n);
        return true;
    }
    // Here the fill colour is not premultiplied, so it is weighted by alpha in the same step: 200
    // at alpha 128 over 100 gives (25600 + 12700 + 127) / 255 = 150. The alpha byte has no colour
    // to weight and adds the fill's alpha to what remains of the old one.
    for (int y = 0; y < p->h; ++y) {
        uint8_t* d = p->samples + static_cast<size_t>(y) * p->stride;
        for (int x = 0; x < p->w; ++x, d += p->n) {
            for (int c = 0; c < 3; ++c)
                d[c] = static_cast<uint8_t>((bgr[c] * alpha + d[c] * keep + 127) / 255);
            if (p->n == 4)
                d[3] = static_cast<uint8_t>(alpha + (d[3] * keep + 127) / 255);
        }
    }
    return true;
}

bool RenderDevice::DrawPath(const fz_path* path, const fz_matrix& ctm, int fillMode, uint32_t fillArgb,
                            const fz_stroke_state* stroke, uint32_t strokeArgb) {
    const MuColor fill = ToMuColor(fillArgb);
    const MuColor line = ToMuColor(strokeArgb);
    return DrawWithMuPdf(target_.Bounds(), nullptr, [&](fz_context* ctx, fz_device* dev) {
        fz_colorspace* rgb = fz_device_rgb(ctx);
        // Any other fillMode leaves the path unfilled. The fill comes before the stroke so that
        // the line stays visible on top of it.
        if (fillMode == 1 || fillMode == 2)
            fz_fill_path(ctx, dev, path, fillMode == 1, ctm, rgb, fill.rgb, fill.alpha, fz_default_color_params);
        if (stroke)
            fz_stroke_path(ctx, dev, path, stroke, ctm, rgb, line.rgb, line.alpha, fz_default_color_params);
    });
}

bool RenderDevice::DrawBitmap(const EngineBitmap& bitmap, int left, int top, int blendType) {
    const int blend = MuBlendMode(blendType);
    const PixelTarget source = PixelTarget::Of(bitmap);
    if (blend == FZ_BLEND_NORMAL && source.IsValid() && IsOpaque(source) && target_.IsValid()) {
        // Opaque pixels placed one to one cover what is under them: a plain copy does.
        const fz_irect placed = fz_make_irect(left, top, left + source.width, top + source.height);
        // Subtracting left and top turns the clipped box back into source coordinates: with left =
        // -10 and the clip starting at 0, copying begins at source column 10.
        const fz_irect box = fz_intersect_irect(fz_intersect_irect(placed, clip_), target_.Bounds());
        if (!fz_is_empty_irect(box))
            CopyOpaquePixels(target_, box.x0, box.y0, source,
                             fz_make_irect(box.x0 - left, box.y0 - top, box.x1 - left, box.y1 - top));
        return true;
    }
    fz_context* ctx = Ctx();
    fz_pixmap* pixmap = nullptr;
    fz_image* image = nullptr;
    if (!TryMu(ctx,
               [&] {
                   pixmap = NewPixmapOf(ctx, bitmap);
                   if (pixmap)
                       image = fz_new_image_from_pixmap(ctx, pixmap, nullptr);
               }) ||
        !image) {
        // The pixmap may exist even though making the image failed, so it is released here;
        // dropping null does nothing.
        fz_drop_pixmap(ctx, pixmap);
        return false;
    }
    const fz_irect area = fz_make_irect(left, top, left + bitmap.GetWidth(), top + bitmap.GetHeight());
    // MuPDF paints an image into the unit square, so this matrix stretches it to the bitmap's own
    // size and moves it to (left, top).
    const fz_matrix placement =
        fz_make_matrix(static_cast<float>(bitmap.GetWidth()), 0, 0, static_cast<float>(bitmap.GetHeight()),
                       static_cast<float>(left), static_cast<float>(top));
    const bool ok = DrawWithMuPdf(area, nullptr, [&](fz_context* c, fz_device* dev) {
        // The blend mode belongs to a group and takes effect when the group ends; normal blending
        // needs no group.
        if (blend != FZ_BLEND_NORMAL)
            fz_begin_group(c, dev, fz_rect_from_irect(area), nullptr, 0, 0, blend, 1);
        fz_fill_image(c, dev, image, placement, 1, fz_default_color_params);
        if (blend != FZ_BLEND_NORMAL)
            fz_end_group(c, dev);
    });
    fz_drop_image(ctx, image);
    fz_drop_pixmap(ctx, pixmap);
    return ok;
}

bool RenderDevice::DrawLayer(const RenderLayer& layer, const fz_irect& area, const RenderOptions& options,
                             fz_cookie* cookie) {
    fz_display_list* list = layer.list.get();
    // A layer without a list counts as drawn, so a progressive rendering moves on instead of
    // failing.
    if (!list)
        return true;
    const fz_rect scissor = fz_rect_from_irect(area);
    const fz_matrix matrix = layer.matrix;
    return DrawWithMuPdf(area, &options, [&](fz_context* ctx, fz_device* dev) {
        fz_run_display_list(ctx, list, dev, matrix, scissor, cookie);
    });
}

bool RenderDevice::Run(const fz_irect& area, const RenderOptions* options, void (*draw)(fz_context*, fz_device*, void*),
                       void* closure) {
    const fz_irect box = fz_intersect_irect(fz_intersect_irect(area, clip_), target_.Bounds());
    if (fz_is_empty_irect(box))
        return true;
    // Declared before the device and the layer work so that its destructor, which writes converted
    // pixels back, runs after all drawing and compositing is finished.
    TargetWindow window(target_, box);
    fz_pixmap* dest = window.Pixmap();
    if (!dest)
        return false;
    fz_context* ctx = Ctx();
    const bool translate = options && options->TranslatesColors();
    fz_pixmap* layer = nullptr;
    fz_device* device = nullptr;
    const bool ok = TryMu(ctx, [&] {
        if (translate) {
            // The layer covers exactly the same box as dest, so device coordinates need no shift
            // and CompositeOver can walk both row by row.
            layer = fz_new_pixmap_with_bbox(ctx, fz_device_bgr(ctx), box, nullptr, 1);
            fz_clear_pixmap(ctx, layer);
        }
        device = fz_new_draw_device(ctx, fz_identity, translate ? layer : dest);
        draw(ctx, device, closure);
        fz_close_device(ctx, device);
    });
    // The device and layer are released on failure too. A failed drawing on a translated layer is
    // not composited, so dest keeps its earlier pixels.
    fz_drop_device(ctx, device);
    if (ok && translate) {
        TranslateColors(layer, *options);
        CompositeOver(dest, layer);
    }
    fz_drop_pixmap(ctx, layer);
    return ok;
}

}  // namespace pdsdk
