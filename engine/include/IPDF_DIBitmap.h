// A device-independent bitmap: rows from the top, B G R (A) byte order, rows padded to 4 bytes.
#pragma once

#include <cstdint>

enum PDSDK_BitmapType : int {
    kBitmapRgb = 0,    // 24 bits per pixel
    kBitmapRgba = 1,   // 24 bits per pixel with a separate 8-bit alpha mask
    kBitmapArgb = 2,   // 32 bits per pixel with alpha
    kBitmapRgb32 = 3,  // 32 bits per pixel, fourth byte unused
};

class IPDF_DIBitmap {
public:
    virtual void Release() = 0;
    virtual IPDF_DIBitmap* Clone() const = 0;
    virtual void Clear(uint32_t argb) = 0;
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    virtual int GetBpp() const = 0;
    virtual int GetPitch() const = 0;
    virtual uint8_t* GetBuffer() const = 0;
    virtual int CompositeBitmap(int destLeft, int destTop, int width, int height, const IPDF_DIBitmap* source,
                                int sourceLeft, int sourceTop, int blendMode) = 0;
    virtual void StretchTo(int width, int height) = 0;
    virtual void SetPixel(int x, int y, uint32_t argb) = 0;
    virtual uint8_t* GetBufferAt(int x, int y) const = 0;
    virtual ~IPDF_DIBitmap() = default;
};
