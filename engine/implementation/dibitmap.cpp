/*
 * Holds a pixel buffer, owned or borrowed, with operations to set, clear, blend, copy and resize
 * it. Pixels lie in rows of pitch_ bytes, blue first; kBitmapRgba keeps its alpha in a separate
 * plane, alpha_, with one byte per pixel and no padding. An owned buffer may still be waiting to
 * be zeroed, so code that reads buffer_ directly must call Pixels() first. A bitmap that could not
 * be made is an object without a buffer, which the operations test for before they work.
 */
#include "implementation/dibitmap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "implementation/render/pixel_target.h"

// Matches the std::malloc in Allocate; delete[] would be wrong for this storage.
void EngineBitmap::FreeStorage::operator()(uint8_t* bytes) const { std::free(bytes); }

// kBitmapRgba counts 24 bits because its alpha is not in the pixel buffer. The 0 for other types
// is what makes Allocate and Borrow refuse them.
int BitmapBitsPerPixel(int type) {
    switch (type) {
    case kBitmapRgb:
    case kBitmapRgba: return 24;
    case kBitmapArgb:
    case kBitmapRgb32: return 32;
    default: return 0;
    }
}

EngineBitmap* EngineBitmap::Create(int type, int width, int height) { return Allocate(type, width, height, true); }

// For callers that write every pixel themselves, as Clone does: the contents are undefined until
// then.
EngineBitmap* EngineBitmap::CreateUnfilled(int type, int width, int height) {
    return Allocate(type, width, height, false);
}

// Bad sizes, unknown types and lack of memory for the pixels all give a bitmap without a buffer,
// not null, so callers test buffer_.
EngineBitmap* EngineBitmap::Allocate(int type, int width, int height, bool zeroed) {
    auto* bitmap = new EngineBitmap;
    const int bpp = BitmapBitsPerPixel(type);
    if (bpp == 0 || width < 1 || height < 1)
        return bitmap;
    // Rows are padded to a multiple of four bytes. Five pixels of 24 bits take 120 bits: (120 +
    // 31) / 32 * 4 = 16 bytes, 15 of pixels and one of padding.
    const int64_t pitch = (static_cast<int64_t>(width) * bpp + 31) / 32 * 4;
    const int64_t size = pitch * height;
    // pitch_ is an int, so a row has to fit one; the whole buffer may take at most 2^32 bytes.
    if (pitch > std::numeric_limits<int>::max() || size > (int64_t{1} << 32))
        return bitmap;
    try {
        // Zeroed storage is zeroed when its pixels are first asked for, unless a clear writes
        // them all before.
        void* bytes = std::malloc(static_cast<size_t>(size));
        // Thrown so that a failed malloc and a failed alpha plane share one way out, which gives
        // back whatever was already allocated.
        if (!bytes)
            throw std::bad_alloc();
        bitmap->storage_.reset(static_cast<uint8_t*>(bytes));
        if (type == kBitmapRgba)
            bitmap->alpha_.assign(static_cast<size_t>(width) * height, 0);
    } catch (const std::bad_alloc&) {
        bitmap->storage_.reset();
        bitmap->alpha_.clear();
        return bitmap;
    }
    // Set only after both allocations succeeded, so a refused bitmap never claims a size it has no
    // memory for.
    bitmap->type_ = type;
    bitmap->width_ = width;
    bitmap->height_ = height;
    bitmap->pitch_ = static_cast<int>(pitch);
    bitmap->buffer_ = bitmap->storage_.get();
    bitmap->zeroPending_ = zeroed;
    return bitmap;
}

// Does the zeroing that Allocate put off, once. Although const, the first call may write the whole
// buffer.
uint8_t* EngineBitmap::Pixels() const {
    if (zeroPending_) {
        zeroPending_ = false;
        std::memset(buffer_, 0, static_cast<size_t>(pitch_) * height_);
    }
    return buffer_;
}

// The buffer is used in place with the caller's pitch and must outlive its use here. storage_
// stays empty, so the buffer is not freed with the bitmap.
EngineBitmap* EngineBitmap::Borrow(int type, int width, int height, int pitch, uint8_t* buffer) {
    auto* bitmap = new EngineBitmap;
    if (BitmapBitsPerPixel(type) == 0 || !buffer || width < 1 || height < 1)
        return bitmap;
    bitmap->type_ = type;
    bitmap->width_ = width;
    bitmap->height_ = height;
    bitmap->pitch_ = pitch;
    bitmap->buffer_ = buffer;
    bitmap->borrowed_ = true;
    return bitmap;
}

int EngineBitmap::GetBpp() const { return BitmapBitsPerPixel(type_); }

// The copy owns its pixels even when this bitmap borrows them. Null means that memory ran out; a
// bitmap without a buffer clones to another one without.
IPDF_DIBitmap* EngineBitmap::Clone() const {
    EngineBitmap* copy = CreateUnfilled(type_, width_, height_);
    if (!copy->buffer_ && buffer_) {
        delete copy;
        return nullptr;
    }
    const uint8_t* pixels = Pixels();
    // Copied row by row because a borrowed buffer may have a pitch other than the one Allocate
    // computes; the shorter of the two stays within both rows.
    for (int y = 0; y < height_; ++y)
        std::memcpy(copy->buffer_ + static_cast<size_t>(y) * copy->pitch_, pixels + static_cast<size_t>(y) * pitch_,
                    std::min(pitch_, copy->pitch_));
    copy->alpha_ = alpha_;
    return copy;
}

// Points outside the bitmap are ignored. The bytes go in as blue, green, red: 0x80FF0000 is stored
// as 00 00 FF, and its alpha 80 goes to the fourth byte or the alpha plane, depending on the type.
void EngineBitmap::SetPixel(int x, int y, uint32_t argb) {
    if (!buffer_ || x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    const int bytes = GetBpp() / 8;
    uint8_t* p = Pixels() + static_cast<size_t>(y) * pitch_ + static_cast<size_t>(x) * bytes;
    p[0] = argb & 0xFF;
    p[1] = (argb >> 8) & 0xFF;
    p[2] = (argb >> 16) & 0xFF;
    if (type_ == kBitmapArgb)
        p[3] = (argb >> 24) & 0xFF;
    else if (type_ == kBitmapRgb32)
        p[3] = 0xFF;
    else if (type_ == kBitmapRgba)
        alpha_[static_cast<size_t>(y) * width_ + x] = (argb >> 24) & 0xFF;
}

void EngineBitmap::Clear(uint32_t argb) {
    if (!buffer_)
        return;
    // Every byte of every row is written, the padding with the rest.
    zeroPending_ = false;
    const uint8_t red = (argb >> 16) & 0xFF;
    const uint8_t green = (argb >> 8) & 0xFF;
    const uint8_t blue = argb & 0xFF;
    const uint8_t fourth = type_ == kBitmapArgb ? static_cast<uint8_t>(argb >> 24) : 0xFF;
    // memset works only if all bytes of a pixel are equal. White, 0xFFFFFFFF, qualifies for every
    // type; opaque black does for 24 bits but not for 32, where the fourth byte is FF and the
    // others 00.
    const bool oneByte = red == green && green == blue && (GetBpp() == 24 || fourth == blue);
    if (oneByte) {
        std::memset(buffer_, blue, static_cast<size_t>(pitch_) * height_);
    } else {
        // The first row is built pixel by pixel over zeroed padding, then copied whole to the
        // others.
        std::memset(buffer_, 0, static_cast<size_t>(pitch_));
        for (int x = 0; x < width_; ++x)
            SetPixel(x, 0, argb);
        for (int y = 1; y < height_; ++y)
            std::memcpy(buffer_ + static_cast<size_t>(y) * pitch_, buffer_, static_cast<size_t>(pitch_));
    }
    // The plane is apart from the rows written above, so it needs its own fill.
    if (type_ == kBitmapRgba)
        std::fill(alpha_.begin(), alpha_.end(), static_cast<uint8_t>(argb >> 24));
}

// Does no range check: x and y must lie inside the bitmap. Types without alpha count as opaque.
uint8_t EngineBitmap::AlphaAt(int x, int y) const {
    if (type_ == kBitmapArgb)
        return Pixels()[static_cast<size_t>(y) * pitch_ + static_cast<size_t>(x) * 4 + 3];
    if (type_ == kBitmapRgba)
        return alpha_[static_cast<size_t>(y) * width_ + x];
    return 255;
}

// Lays the source over this bitmap, with colours not premultiplied by alpha. Returns 1 when
// something was drawn, 0 when a bitmap is unusable or nothing is left after clipping.
int EngineBitmap::CompositeBitmap(int destLeft, int destTop, int width, int height, const IPDF_DIBitmap* source,
                                  int sourceLeft, int sourceTop, int) {
    const auto* src = dynamic_cast<const EngineBitmap*>(source);
    if (!buffer_ || !src || !src->buffer_ || width <= 0 || height <= 0)
        return 0;
    // Both buffers are read directly below, so any pending zeroing has to happen now.
    Pixels();
    src->Pixels();
    // Clip the rectangle to both bitmaps.
    if (sourceLeft < 0) {
        // A start before the edge moves to 0, and the other bitmap's start moves along while the
        // size shrinks. With sourceLeft -3, destLeft 5 and width 10 this gives 0, 8 and 7. The
        // destination is clipped second and only raises the source start, so that cannot turn
        // negative again.
        destLeft -= sourceLeft;
        width += sourceLeft;
        sourceLeft = 0;
    }
    if (sourceTop < 0) {
        destTop -= sourceTop;
        height += sourceTop;
        sourceTop = 0;
    }
    if (destLeft < 0) {
        sourceLeft -= destLeft;
        width += destLeft;
        destLeft = 0;
    }
    if (destTop < 0) {
        sourceTop -= destTop;
        height += destTop;
        destTop = 0;
    }
    width = std::min({width, width_ - destLeft, src->width_ - sourceLeft});
    height = std::min({height, height_ - destTop, src->height_ - sourceTop});
    if (width <= 0 || height <= 0)
        return 0;
    const pdsdk::PixelTarget sourcePixels = pdsdk::PixelTarget::Of(*src);
    // Opaque pixels replace what is below them, so they are copied without the blending loop.
    if (pdsdk::IsOpaque(sourcePixels)) {
        pdsdk::CopyOpaquePixels(pdsdk::PixelTarget::Of(*this), destLeft, destTop, sourcePixels,
                                fz_make_irect(sourceLeft, sourceTop, sourceLeft + width, sourceTop + height));
        return 1;
    }
    const int dstBytes = GetBpp() / 8;
    const int srcBytes = src->GetBpp() / 8;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int sx = sourceLeft + x, sy = sourceTop + y;
            const int dx = destLeft + x, dy = destTop + y;
            const uint8_t* s =
                src->buffer_ + static_cast<size_t>(sy) * src->pitch_ + static_cast<size_t>(sx) * srcBytes;
            uint8_t* d = buffer_ + static_cast<size_t>(dy) * pitch_ + static_cast<size_t>(dx) * dstBytes;
            const int sa = src->AlphaAt(sx, sy);
            // Read before d[3] or the alpha plane is overwritten, since the colours are weighted
            // with the old alpha.
            const int da = AlphaAt(dx, dy);
            const int outA = sa + da * (255 - sa) / 255;
            for (int c = 0; c < 3; ++c) {
                // Both pixels are fully transparent: there is no colour to keep, and the division
                // below would be by zero.
                if (outA == 0) {
                    d[c] = 0;
                    continue;
                }
                // Source 200 at alpha 128 over an opaque 100: outA is 128 + 127 = 255, and the
                // colour is (25600 + 12700) / 255 = 150.
                const int blended = (s[c] * sa + d[c] * da * (255 - sa) / 255) / outA;
                d[c] = static_cast<uint8_t>(std::clamp(blended, 0, 255));
            }
            if (type_ == kBitmapArgb)
                d[3] = static_cast<uint8_t>(outA);
            else if (type_ == kBitmapRgba)
                alpha_[static_cast<size_t>(dy) * width_ + dx] = static_cast<uint8_t>(outA);
        }
    }
    return 1;
}

// Resizes in place with bilinear filtering. The result is built in a second bitmap, so when that
// gets no memory this one stays as it was.
void EngineBitmap::StretchTo(int width, int height) {
    if (!buffer_ || width < 1 || height < 1)
        return;
    Pixels();
    EngineBitmap* out = Create(type_, width, height);
    if (!out->buffer_) {
        delete out;
        return;
    }
    const int bytes = GetBpp() / 8;
    const float scaleX = static_cast<float>(width_) / width;
    const float scaleY = static_cast<float>(height_) / height;
    for (int y = 0; y < height; ++y) {
        // Maps pixel centres onto each other. Halving four rows to two puts row 0 at 0.5, the mean
        // of source rows 0 and 1; doubling two rows puts it at -0.25, clamped to 0.
        const float fy = std::clamp((y + 0.5f) * scaleY - 0.5f, 0.0f, static_cast<float>(height_ - 1));
        const int y0 = static_cast<int>(fy);
        // At the last row both neighbours are the same one, which keeps the read inside the
        // buffer.
        const int y1 = std::min(y0 + 1, height_ - 1);
        const float wy = fy - y0;
        for (int x = 0; x < width; ++x) {
            const float fx = std::clamp((x + 0.5f) * scaleX - 0.5f, 0.0f, static_cast<float>(width_ - 1));
            const int x0 = static_cast<int>(fx);
            const int x1 = std::min(x0 + 1, width_ - 1);
            const float wx = fx - x0;
            const auto at = [&](int px, int py) {
                return buffer_ + static_cast<size_t>(py) * pitch_ + static_cast<size_t>(px) * bytes;
            };
            uint8_t* d = out->buffer_ + static_cast<size_t>(y) * out->pitch_ + static_cast<size_t>(x) * bytes;
            for (int c = 0; c < bytes; ++c) {
                const float top = at(x0, y0)[c] * (1 - wx) + at(x1, y0)[c] * wx;
                const float bottom = at(x0, y1)[c] * (1 - wx) + at(x1, y1)[c] * wx;
                d[c] = static_cast<uint8_t>(std::lround(top * (1 - wy) + bottom * wy));
            }
            // The separate alpha takes the nearest pixel, while the alpha of kBitmapArgb is
            // interpolated above as its fourth byte.
            if (type_ == kBitmapRgba)
                out->alpha_[static_cast<size_t>(y) * width + x] = AlphaAt(std::lround(fx), std::lround(fy));
        }
    }
    // The zeroPending_ of out is deliberately not taken over: it is still set, as out's buffer was
    // written directly, and would wipe the new pixels at the next Pixels() call.
    type_ = out->type_;
    width_ = out->width_;
    height_ = out->height_;
    pitch_ = out->pitch_;
    // Frees the old pixels if they were owned; a borrowed buffer is just let go, and the bitmap
    // owns its storage from here on.
    storage_ = std::move(out->storage_);
    alpha_ = std::move(out->alpha_);
    buffer_ = storage_.get();
    borrowed_ = false;
    delete out;
}
