/*
 * Gives MuPDF access to the pixels of engine bitmaps and copies pixels between bitmap layouts. A
 * PixelTarget describes a bitmap's memory without owning it. A TargetWindow lays an MuPDF pixmap
 * over part of it, converts the colours to premultiplied form when built and back when destroyed,
 * so the bitmap is in its usual form only before and after the window's life. CopyOpaquePixels and
 * NewPixmapOf work without a window, the first writing straight into a target and the second
 * making a separate pixmap.
 */
#include "implementation/render/pixel_target.h"

#include <algorithm>
#include <cstring>

#include "implementation/dibitmap.h"
#include "core/mupdf_guard.h"

namespace pdsdk {
namespace {

// Rounds to the nearest value: 200 at alpha 128 gives 25727 / 255 = 100.
uint8_t Premultiply(int value, int alpha) { return static_cast<uint8_t>((value * alpha + 127) / 255); }

// Undoes Premultiply up to rounding: 100 at alpha 128 gives 25564 / 128 = 199, not 200. Alpha 0
// has no colour to recover and yields 0; the cap keeps a colour above its alpha within a byte.
uint8_t Unpremultiply(int value, int alpha) {
    return alpha == 0 ? 0 : static_cast<uint8_t>(std::min(255, (value * 255 + alpha / 2) / alpha));
}

// Gives 0 for types under eight bits a pixel, which IsValid then rejects.
int BytesPerPixel(int type) { return BitmapBitsPerPixel(type) / 8; }

}  // namespace

// Copies addresses and sizes only, so the result must not be used after the bitmap's buffer is
// gone.
PixelTarget PixelTarget::Of(const EngineBitmap& bitmap) {
    PixelTarget target;
    target.buffer = bitmap.GetBuffer();
    target.width = bitmap.GetWidth();
    target.height = bitmap.GetHeight();
    target.pitch = bitmap.GetPitch();
    target.type = bitmap.Type();
    target.alphaMask = bitmap.AlphaMask();
    return target;
}

// A view of a rectangle inside this one, sharing its memory and pitch, or an invalid target when
// the rectangle is empty or reaches outside. Targets with a mask are refused: mask rows are found
// by width, and a part has a different width from the rows in memory.
PixelTarget PixelTarget::Part(const fz_irect& rect) const {
    if (!IsValid() || alphaMask || fz_is_empty_irect(rect) || rect.x0 < 0 || rect.y0 < 0 || rect.x1 > width ||
        rect.y1 > height)
        return {};
    PixelTarget part = *this;
    // With a pitch of 400 and four bytes a pixel, a part starting at (10, 2) begins 2 * 400 + 10 *
    // 4 = 840 bytes in.
    part.buffer = buffer + static_cast<size_t>(rect.y0) * pitch + static_cast<size_t>(rect.x0) * BytesPerPixel(type);
    part.width = rect.x1 - rect.x0;
    part.height = rect.y1 - rect.y0;
    return part;
}

bool PixelTarget::IsValid() const {
    const int bytes = BytesPerPixel(type);
    // The pitch may exceed the row's pixels, for padding, but never fall short of them.
    return buffer && width > 0 && height > 0 && bytes > 0 && pitch >= width * bytes;
}

TargetWindow::TargetWindow(const PixelTarget& target, const fz_irect& rect)
    : target_(target), rect_(fz_intersect_irect(rect, target.Bounds())) {
    if (!target_.IsValid() || fz_is_empty_irect(rect_))
        return;
    const int w = rect_.x1 - rect_.x0;
    const int h = rect_.y1 - rect_.y0;
    // Colour and alpha lie in separate buffers here, while MuPDF needs them interleaved, so this
    // layout alone is drawn in a buffer of its own.
    const bool viaScratch = target_.type == kBitmapRgba && target_.alphaMask;
    const int bytes = viaScratch ? 4 : BytesPerPixel(target_.type);
    uint8_t* samples = nullptr;
    int stride = 0;
    if (viaScratch) {
        scratch_.assign(static_cast<size_t>(w) * h * 4, 0);
        samples = scratch_.data();
        stride = w * 4;
    } else {
        samples =
            target_.buffer + static_cast<size_t>(rect_.y0) * target_.pitch + static_cast<size_t>(rect_.x0) * bytes;
        // The full pitch of the target, so that MuPDF steps over the pixels beside the window from
        // row to row.
        stride = target_.pitch;
    }
    fz_context* ctx = Ctx();
    fz_pixmap* pixmap = nullptr;
    TryMu(ctx, [&] {
        pixmap = fz_new_pixmap_with_data(ctx, fz_device_bgr(ctx), w, h, nullptr, bytes == 4 ? 1 : 0, stride, samples);
        // Gives the pixmap the window's place in the target, so drawing keeps using target
        // coordinates: with a window at (100, 50), the first sample is pixel (100, 50).
        pixmap->x = rect_.x0;
        pixmap->y = rect_.y0;
    });
    pixmap_ = pixmap;
    if (pixmap_)
        ConvertIn();
}

// The colours go back before the pixmap is dropped, as WriteBack reads its samples. Dropping it
// does not free them: they belong to the target or to scratch_.
TargetWindow::~TargetWindow() {
    if (!pixmap_)
        return;
    WriteBack();
    if (fz_context* ctx = Ctx())
        fz_drop_pixmap(ctx, pixmap_);
}

// Brings the samples into the form MuPDF draws on, with colours premultiplied by alpha. Three-byte
// pixels without alpha need no change.
void TargetWindow::ConvertIn() {
    const int w = pixmap_->w;
    for (int y = 0; y < pixmap_->h; ++y) {
        uint8_t* p = pixmap_->samples + static_cast<size_t>(y) * pixmap_->stride;
        switch (target_.type) {
        case kBitmapRgb32:  // the fourth byte is unused: opaque for MuPDF
            for (int x = 0; x < w; ++x)
                p[x * 4 + 3] = 255;
            break;
        case kBitmapArgb:
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c)
                    p[x * 4 + c] = Premultiply(p[x * 4 + c], p[x * 4 + 3]);
            break;
        case kBitmapRgba:
            // scratch_ is filled only for a target with a mask; without one, the pixmap lies on
            // the opaque colours directly.
            if (!scratch_.empty()) {
                const uint8_t* bgr = target_.buffer + static_cast<size_t>(rect_.y0 + y) * target_.pitch + rect_.x0 * 3;
                // Mask rows are width bytes apart, with no padding, unlike the colour rows, which
                // follow the pitch.
                const uint8_t* mask = target_.alphaMask + static_cast<size_t>(rect_.y0 + y) * target_.width + rect_.x0;
                for (int x = 0; x < w; ++x) {
                    for (int c = 0; c < 3; ++c)
                        p[x * 4 + c] = Premultiply(bgr[x * 3 + c], mask[x]);
                    p[x * 4 + 3] = mask[x];
                }
            }
            break;
        default: break;
        }
    }
}

// The reverse of ConvertIn, for the two layouts with alpha; the others were drawn in place and are
// already finished.
void TargetWindow::WriteBack() {
    const int w = pixmap_->w;
    for (int y = 0; y < pixmap_->h; ++y) {
        uint8_t* p = pixmap_->samples + static_cast<size_t>(y) * pixmap_->stride;
        if (target_.type == kBitmapArgb) {
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c)
                    p[x * 4 + c] = Unpremultiply(p[x * 4 + c], p[x * 4 + 3]);
        } else if (target_.type == kBitmapRgba && !scratch_.empty()) {
            uint8_t* bgr = target_.buffer + static_cast<size_t>(rect_.y0 + y) * target_.pitch + rect_.x0 * 3;
            uint8_t* mask = target_.alphaMask + static_cast<size_t>(rect_.y0 + y) * target_.width + rect_.x0;
            for (int x = 0; x < w; ++x) {
                for (int c = 0; c < 3; ++c)
                    bgr[x * 3 + c] = Unpremultiply(p[x * 4 + c], p[x * 4 + 3]);
                // Alpha is stored as drawn, so the mask grows wherever something was painted on a
                // transparent spot.
                mask[x] = p[x * 4 + 3];
            }
        }
    }
}

// Decides by layout, not by looking at pixels: a kBitmapArgb source counts as not opaque even if
// each alpha is 255.
bool IsOpaque(const PixelTarget& source) {
    return source.type == kBitmapRgb || source.type == kBitmapRgb32 ||
           (source.type == kBitmapRgba && !source.alphaMask);
}

namespace {

// One row of opaque pixels from one layout into another; the byte counts are constants so that
// the compiler turns each layout pair into a tight loop of its own.
template <int InBytes, int OutBytes>
void CopyOpaqueRow(const uint8_t* in, uint8_t* out, int width) {
    if constexpr (InBytes == OutBytes && InBytes == 3) {
        std::memcpy(out, in, static_cast<size_t>(width) * 3);
    } else if constexpr (InBytes == 4 && OutBytes == 4) {
        std::memcpy(out, in, static_cast<size_t>(width) * 4);
        // The fourth byte of the source may be unused and hold anything, so it is overwritten
        // rather than trusted as alpha.
        for (int x = 0; x < width; ++x)
            out[x * 4 + 3] = 0xFF;
    } else {
        for (int x = 0; x < width; ++x, in += InBytes, out += OutBytes) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
            if constexpr (OutBytes == 4)
                out[3] = 0xFF;
        }
    }
}

using CopyOpaqueRowFn = void (*)(const uint8_t*, uint8_t*, int);

// Picks the row function once for the whole copy. Any size other than 3 is taken as 4, so only
// three and four byte pixels may come here.
CopyOpaqueRowFn CopyOpaqueRowFor(int inBytes, int outBytes) {
    if (inBytes == 3)
        return outBytes == 3 ? CopyOpaqueRow<3, 3> : CopyOpaqueRow<3, 4>;
    return outBytes == 3 ? CopyOpaqueRow<4, 3> : CopyOpaqueRow<4, 4>;
}

}  // namespace

// Neither clips nor blends: from must be a non-empty rectangle within the source, and its place at
// (left, top) must fit in the target. The two areas must not overlap, since rows may be copied
// with memcpy.
void CopyOpaquePixels(const PixelTarget& target, int left, int top, const PixelTarget& source, const fz_irect& from) {
    const int w = from.x1 - from.x0;
    const int inBytes = BytesPerPixel(source.type);
    const int outBytes = BytesPerPixel(target.type);
    const CopyOpaqueRowFn copyRow = CopyOpaqueRowFor(inBytes, outBytes);
    for (int y = 0; y < from.y1 - from.y0; ++y) {
        const uint8_t* in =
            source.buffer + static_cast<size_t>(from.y0 + y) * source.pitch + static_cast<size_t>(from.x0) * inBytes;
        uint8_t* out =
            target.buffer + static_cast<size_t>(top + y) * target.pitch + static_cast<size_t>(left) * outBytes;
        copyRow(in, out, w);
        // The copied area becomes fully opaque in the separate mask too.
        if (target.alphaMask)
            std::memset(target.alphaMask + static_cast<size_t>(top + y) * target.width + left, 0xFF, w);
    }
}

// Makes a copy that does not depend on the bitmap and belongs to the caller; null for a bitmap
// without usable pixels, while MuPDF errors are thrown.
fz_pixmap* NewPixmapOf(fz_context* ctx, const EngineBitmap& bitmap) {
    const PixelTarget source = PixelTarget::Of(bitmap);
    if (!source.IsValid())
        return nullptr;
    const bool hasAlpha = source.type == kBitmapArgb || (source.type == kBitmapRgba && source.alphaMask);
    fz_pixmap* pixmap = fz_new_pixmap(ctx, fz_device_bgr(ctx), source.width, source.height, nullptr, hasAlpha ? 1 : 0);
    const int inBytes = BytesPerPixel(source.type);
    for (int y = 0; y < source.height; ++y) {
        const uint8_t* in = source.buffer + static_cast<size_t>(y) * source.pitch;
        uint8_t* out = pixmap->samples + static_cast<size_t>(y) * pixmap->stride;
        for (int x = 0; x < source.width; ++x, in += inBytes) {
            // Alpha comes from the fourth byte, from the mask or, for opaque layouts, is a fixed
            // 255 that is not stored.
            const int alpha = source.type == kBitmapArgb ? in[3]
                              : hasAlpha                 ? source.alphaMask[static_cast<size_t>(y) * source.width + x]
                                                         : 255;
            for (int c = 0; c < 3; ++c)
                *out++ = hasAlpha ? Premultiply(in[c], alpha) : in[c];
            if (hasAlpha)
                *out++ = static_cast<uint8_t>(alpha);
        }
    }
    return pixmap;
}

}  // namespace pdsdk
