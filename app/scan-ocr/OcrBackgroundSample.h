// The colour around a recognised line of a rendered page, for the rectangle that covers it.
#pragma once

#include <cstdint>

struct OcrPixelBox {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

// The median colour of a thin ring just outside the box on a bitmap of 32-bit
// blue-green-red-alpha pixels, as 0xFF000000 + red << 16 + green << 8 + blue; -1 when the
// ring holds no pixel.
int64_t SampleBackgroundColor(const uint8_t* pixels, int width, int height, int stride, const OcrPixelBox& box);
