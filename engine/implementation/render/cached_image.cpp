/*
 * Builds a device that passes each drawing call it handles on to a target device and changes only
 * a few of them on the way. The three image calls swap the image for a CachedImage, which holds
 * the source and asks the PageRenderCache for pixels only when MuPDF wants them; with a display
 * list as target, that is when the list is replayed. BeginGroup and SetDefaultColorspaces also
 * note in the caller's RecordedBlending what they see, and BeginGroup may exchange the group's
 * colour space. NewImageCachingDevice ties these handlers to one target, cache and record.
 */
#include "implementation/render/cached_image.h"

#include "pdf-extensions/render_image_cache.h"

namespace pdsdk {
namespace {

// An fz_image with two fields added behind it. super has to stay the first member, because MuPDF
// hands back an fz_image pointer that the callbacks cast to CachedImage.
struct CachedImage {
    fz_image super;
    // A reference of its own, taken in NewCachedImage and given back in CachedImageDrop.
    fz_image* source;
    // Borrowed: a plain pointer that keeps nothing alive, although it is used as late as the last
    // request for pixels.
    PageRenderCache* cache;
};

// MuPDF asks for the image at a level of detail (l2factor) and possibly only a part of it;
// the stand-in always answers with the whole image at that level, fully subsampled.
fz_pixmap* CachedImageGetPixmap(fz_context* ctx, fz_image* image, fz_irect* subarea, int, int, int* l2factor) {
    auto* cached = reinterpret_cast<CachedImage*>(image);
    // The engine draws on B G R pixels: RGB images are kept in that order, converted once.
    fz_pixmap* pixmap =
        cached->cache->GetCachedBitmap(ctx, cached->source, l2factor ? *l2factor : 0, fz_device_bgr(ctx));
    // MuPDF passes in the part it wants and reads back the part it got, in pixels of the full
    // image. If (10, 10, 50, 50) of a 200 by 100 image is asked for, (0, 0, 200, 100) goes back;
    // otherwise the whole picture would be squeezed into the place of the part.
    if (subarea)
        *subarea = fz_make_irect(0, 0, image->w, image->h);
    // What goes back is the number of halvings still to do. A request at 2 is met with a pixmap at
    // a quarter of the size; leaving the 2 in place would make MuPDF shrink it by four once more.
    if (l2factor)
        *l2factor = 0;
    return pixmap;
}

// Counts the wrapper alone, neither the source nor the pixels the cache holds.
size_t CachedImageGetSize(fz_context*, fz_image*) { return sizeof(CachedImage); }

// Releases only the source; MuPDF frees the structure and the members of super itself.
void CachedImageDrop(fz_context* ctx, fz_image* image) {
    fz_drop_image(ctx, reinterpret_cast<CachedImage*>(image)->source);
}

fz_image* NewCachedImage(fz_context* ctx, fz_image* source, PageRenderCache* cache) {
    CachedImage* image =
        fz_new_derived_image(ctx, source->w, source->h, source->bpc, source->colorspace, source->xres, source->yres,
                             source->interpolate, source->imagemask, nullptr, nullptr, nullptr, CachedImage,
                             CachedImageGetPixmap, CachedImageGetSize, CachedImageDrop);
    // The constructor has no argument for the orientation, so it is copied by hand.
    image->super.orientation = source->orientation;
    image->source = fz_keep_image(ctx, source);
    image->cache = cache;
    return &image->super;
}

// The forwarding device. super must come first here as well, since each handler receives an
// fz_device pointer and casts it.
struct CachingDevice {
    fz_device super;
    // Not reference counted, so dropping this device leaves the target alone.
    fz_device* target;
    PageRenderCache* cache;
    // Owned by the caller. The handlers only ever set its flags and never clear them, so a second
    // recording needs a fresh record.
    RecordedBlending* blending;
    bool rgbGroupsAsBgr;
};

fz_device* Target(fz_device* dev) { return reinterpret_cast<CachingDevice*>(dev)->target; }

// Like the other path, text and shading handlers, it forwards its arguments unchanged; a MuPDF
// error passes straight through, as nothing is held here that would need releasing.
void FillPath(fz_context* ctx, fz_device* dev, const fz_path* path, int evenOdd, fz_matrix ctm, fz_colorspace* cs,
              const float* color, float alpha, fz_color_params params) {
    fz_fill_path(ctx, Target(dev), path, evenOdd, ctm, cs, color, alpha, params);
}

void StrokePath(fz_context* ctx, fz_device* dev, const fz_path* path, const fz_stroke_state* stroke, fz_matrix ctm,
                fz_colorspace* cs, const float* color, float alpha, fz_color_params params) {
    fz_stroke_path(ctx, Target(dev), path, stroke, ctm, cs, color, alpha, params);
}

void ClipPath(fz_context* ctx, fz_device* dev, const fz_path* path, int evenOdd, fz_matrix ctm, fz_rect scissor) {
    fz_clip_path(ctx, Target(dev), path, evenOdd, ctm, scissor);
}

void ClipStrokePath(fz_context* ctx, fz_device* dev, const fz_path* path, const fz_stroke_state* stroke, fz_matrix ctm,
                    fz_rect scissor) {
    fz_clip_stroke_path(ctx, Target(dev), path, stroke, ctm, scissor);
}

void FillText(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm, fz_colorspace* cs,
              const float* color, float alpha, fz_color_params params) {
    fz_fill_text(ctx, Target(dev), text, ctm, cs, color, alpha, params);
}

void StrokeText(fz_context* ctx, fz_device* dev, const fz_text* text, const fz_stroke_state* stroke, fz_matrix ctm,
                fz_colorspace* cs, const float* color, float alpha, fz_color_params params) {
    fz_stroke_text(ctx, Target(dev), text, stroke, ctm, cs, color, alpha, params);
}

void ClipText(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm, fz_rect scissor) {
    fz_clip_text(ctx, Target(dev), text, ctm, scissor);
}

void ClipStrokeText(fz_context* ctx, fz_device* dev, const fz_text* text, const fz_stroke_state* stroke, fz_matrix ctm,
                    fz_rect scissor) {
    fz_clip_stroke_text(ctx, Target(dev), text, stroke, ctm, scissor);
}

void IgnoreText(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm) {
    fz_ignore_text(ctx, Target(dev), text, ctm);
}

void FillShade(fz_context* ctx, fz_device* dev, fz_shade* shade, fz_matrix ctm, float alpha, fz_color_params params) {
    fz_fill_shade(ctx, Target(dev), shade, ctm, alpha, params);
}

void FillImage(fz_context* ctx, fz_device* dev, fz_image* image, fz_matrix ctm, float alpha, fz_color_params params) {
    fz_image* standIn = NewCachedImage(ctx, image, reinterpret_cast<CachingDevice*>(dev)->cache);
    fz_try(ctx) fz_fill_image(ctx, Target(dev), standIn, ctm, alpha, params);
    fz_always(ctx) fz_drop_image(ctx, standIn);
    fz_catch(ctx) fz_rethrow(ctx);
}

void FillImageMask(fz_context* ctx, fz_device* dev, fz_image* image, fz_matrix ctm, fz_colorspace* cs,
                   const float* color, float alpha, fz_color_params params) {
    fz_image* standIn = NewCachedImage(ctx, image, reinterpret_cast<CachingDevice*>(dev)->cache);
    fz_try(ctx) fz_fill_image_mask(ctx, Target(dev), standIn, ctm, cs, color, alpha, params);
    fz_always(ctx) fz_drop_image(ctx, standIn);
    fz_catch(ctx) fz_rethrow(ctx);
}

// The clip opened here stays on the target until the matching PopClip, which is forwarded too.
void ClipImageMask(fz_context* ctx, fz_device* dev, fz_image* image, fz_matrix ctm, fz_rect scissor) {
    fz_image* standIn = NewCachedImage(ctx, image, reinterpret_cast<CachingDevice*>(dev)->cache);
    fz_try(ctx) fz_clip_image_mask(ctx, Target(dev), standIn, ctm, scissor);
    fz_always(ctx) fz_drop_image(ctx, standIn);
    fz_catch(ctx) fz_rethrow(ctx);
}

void PopClip(fz_context* ctx, fz_device* dev) { fz_pop_clip(ctx, Target(dev)); }

void BeginMask(fz_context* ctx, fz_device* dev, fz_rect area, int luminosity, fz_colorspace* cs, const float* bc,
               fz_color_params params) {
    fz_begin_mask(ctx, Target(dev), area, luminosity, cs, bc, params);
}

void EndMask(fz_context* ctx, fz_device* dev) { fz_end_mask(ctx, Target(dev)); }

void BeginGroup(fz_context* ctx, fz_device* dev, fz_rect area, fz_colorspace* cs, int isolated, int knockout,
                int blendmode, float alpha) {
    auto* caching = reinterpret_cast<CachingDevice*>(dev);
    // The value also carries the isolated and knockout bits, so they are masked off before
    // comparing; 17, isolated plus multiply, gives 1.
    const int mode = blendmode & FZ_BLEND_MODEMASK;
    if (mode != FZ_BLEND_NORMAL && mode != FZ_BLEND_MULTIPLY)
        caching->blending->withBackdrop = true;
    // Hue, saturation, colour and luminosity are the last four modes of MuPDF's enumeration, so
    // one comparison covers them. Hue sets both flags, screen only withBackdrop.
    if (mode >= FZ_BLEND_HUE)
        caching->blending->acrossChannels = true;
    // Compares pointers, so only the context's own device RGB is exchanged; a group in an ICC
    // based RGB, in grey or without a colour space keeps what it has.
    if (caching->rgbGroupsAsBgr && cs == fz_device_rgb(ctx))
        cs = fz_device_bgr(ctx);
    fz_begin_group(ctx, Target(dev), area, cs, isolated, knockout, blendmode, alpha);
}

void EndGroup(fz_context* ctx, fz_device* dev) { fz_end_group(ctx, Target(dev)); }

// The result must reach the interpreter: nonzero says that the target already holds this tile, and
// its content is then not run again.
int BeginTile(fz_context* ctx, fz_device* dev, fz_rect area, fz_rect view, float xstep, float ystep, fz_matrix ctm,
              int id) {
    return fz_begin_tile_id(ctx, Target(dev), area, view, xstep, ystep, ctm, id);
}

void EndTile(fz_context* ctx, fz_device* dev) { fz_end_tile(ctx, Target(dev)); }

void RenderFlags(fz_context* ctx, fz_device* dev, int set, int clear) { fz_render_flags(ctx, Target(dev), set, clear); }

void SetDefaultColorspaces(fz_context* ctx, fz_device* dev, fz_default_colorspaces* spaces) {
    // The spaces name device RGB itself unless the content has put another one in its place, so a
    // different pointer is enough to tell.
    if (fz_default_rgb(ctx, spaces) != fz_device_rgb(ctx))
        reinterpret_cast<CachingDevice*>(dev)->blending->redefinesRgb = true;
    fz_set_default_colorspaces(ctx, Target(dev), spaces);
}

void BeginLayer(fz_context* ctx, fz_device* dev, const char* name) { fz_begin_layer(ctx, Target(dev), name); }

void EndLayer(fz_context* ctx, fz_device* dev) { fz_end_layer(ctx, Target(dev)); }

}  // namespace

// The device starts zeroed and MuPDF skips a callback that is null, so a handler takes part only
// if it is assigned here. No close or drop callback is set, which is why neither reaches the
// target.
fz_device* NewImageCachingDevice(fz_context* ctx, fz_device* target, PageRenderCache* cache, RecordedBlending* blending,
                                 bool rgbGroupsAsBgr) {
    CachingDevice* dev = fz_new_derived_device(ctx, CachingDevice);
    // Copied once so that the interpreter sees the target's settings; hints enabled on the target
    // later do not show here.
    dev->super.hints = target->hints;
    dev->super.flags = target->flags;
    dev->super.fill_path = FillPath;
    dev->super.stroke_path = StrokePath;
    dev->super.clip_path = ClipPath;
    dev->super.clip_stroke_path = ClipStrokePath;
    dev->super.fill_text = FillText;
    dev->super.stroke_text = StrokeText;
    dev->super.clip_text = ClipText;
    dev->super.clip_stroke_text = ClipStrokeText;
    dev->super.ignore_text = IgnoreText;
    dev->super.fill_shade = FillShade;
    dev->super.fill_image = FillImage;
    dev->super.fill_image_mask = FillImageMask;
    dev->super.clip_image_mask = ClipImageMask;
    dev->super.pop_clip = PopClip;
    dev->super.begin_mask = BeginMask;
    dev->super.end_mask = EndMask;
    dev->super.begin_group = BeginGroup;
    dev->super.end_group = EndGroup;
    dev->super.begin_tile = BeginTile;
    dev->super.end_tile = EndTile;
    dev->super.render_flags = RenderFlags;
    dev->super.set_default_colorspaces = SetDefaultColorspaces;
    dev->super.begin_layer = BeginLayer;
    dev->super.end_layer = EndLayer;
    dev->target = target;
    dev->cache = cache;
    dev->blending = blending;
    dev->rgbGroupsAsBgr = rgbGroupsAsBgr;
    return &dev->super;
}

}  // namespace pdsdk
