// EngineBitmap: a bitmap in one of the four pixel formats, owned or borrowed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "IPDF_DIBitmap.h"

class EngineBitmap : public IPDF_DIBitmap {
public:
    // An owning bitmap of the type and size; empty (0 x 0, no buffer) when either is invalid.
    static EngineBitmap* Create(int type, int width, int height);
    // The same with pixels left undefined, for a caller that paints every one of them
    // before anything reads them: no page of a large bitmap is written twice.
    static EngineBitmap* CreateUnfilled(int type, int width, int height);
    // A wrapper over pixels owned elsewhere; it must not outlive them.
    static EngineBitmap* Borrow(int type, int width, int height, int pitch, uint8_t* buffer);

    void Release() override { delete this; }
    IPDF_DIBitmap* Clone() const override;
    void Clear(uint32_t argb) override;
    int GetWidth() const override { return width_; }
    int GetHeight() const override { return height_; }
    int GetBpp() const override;
    int GetPitch() const override { return pitch_; }
    uint8_t* GetBuffer() const override { return Pixels(); }
    int CompositeBitmap(int destLeft, int destTop, int width, int height, const IPDF_DIBitmap* source, int sourceLeft,
                        int sourceTop, int blendMode) override;
    void StretchTo(int width, int height) override;
    void SetPixel(int x, int y, uint32_t argb) override;
    uint8_t* GetBufferAt(int, int) const override { return Pixels(); }

    int Type() const { return type_; }
    // Whether the bitmap got its storage, asked without zeroing a bitmap made zeroed.
    bool HasPixels() const { return buffer_ != nullptr; }
    bool IsBorrowed() const { return borrowed_; }
    // The separate alpha mask of an RGBA (type 1) bitmap: one byte per pixel, width bytes a row.
    uint8_t* AlphaMask() const { return alpha_.empty() ? nullptr : const_cast<uint8_t*>(alpha_.data()); }
    // The alpha of a pixel whatever the format (255 where the format has none).
    uint8_t AlphaAt(int x, int y) const;

private:
    EngineBitmap() = default;
    static EngineBitmap* Allocate(int type, int width, int height, bool zeroed);
    // The pixels, zeroed first if the bitmap was made zeroed and nothing has written them
    // yet: a bitmap cleared to a colour straight away is written once, not twice.
    uint8_t* Pixels() const;

    int type_ = -1;
    int width_ = 0;
    int height_ = 0;
    int pitch_ = 0;
    uint8_t* buffer_ = nullptr;
    bool borrowed_ = false;
    mutable bool zeroPending_ = false;
    struct FreeStorage {
        void operator()(uint8_t* bytes) const;
    };
    std::unique_ptr<uint8_t[], FreeStorage> storage_;
    std::vector<uint8_t> alpha_;
};

int BitmapBitsPerPixel(int type);
