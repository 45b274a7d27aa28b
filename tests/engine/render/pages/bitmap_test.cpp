// Engine bitmaps: a new one reads as zeros however its pixels are first reached, and a clear
// writes every pixel of every row in each format.
#include <gtest/gtest.h>

#include <vector>

#include "pdsdk.h"
#include "render_support.h"

namespace {

using namespace render_test;

// The bytes of every pixel, row after row, without the padding.
std::vector<uint8_t> PixelBytes(const IPDF_DIBitmap& bitmap) {
    std::vector<uint8_t> bytes;
    const int rowBytes = bitmap.GetWidth() * bitmap.GetBpp() / 8;
    for (int y = 0; y < bitmap.GetHeight(); ++y) {
        const uint8_t* row = bitmap.GetBuffer() + static_cast<size_t>(y) * bitmap.GetPitch();
        bytes.insert(bytes.end(), row, row + rowBytes);
    }
    return bytes;
}

std::vector<uint8_t> Repeated(const std::vector<uint8_t>& pixel, int count) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < count; ++i)
        bytes.insert(bytes.end(), pixel.begin(), pixel.end());
    return bytes;
}

// A new bitmap, made where one of the same size cleared to white just was: memory given
// back is likely handed out again.
Owned<IPDF_DIBitmap> NewAfterAWhiteOne(int type, int width, int height) {
    Owned<IPDF_DIBitmap>(PDSDK_NewDIBitmap(type, width, height))->Clear(0xFFFFFFFF);
    return Owned<IPDF_DIBitmap>(PDSDK_NewDIBitmap(type, width, height));
}

TEST(Bitmap, ANewBitmapReadsAsZerosThroughEveryWayIn) {
    constexpr int kWidth = 5, kHeight = 3;  // 24-bit rows of 15 bytes padded to 16
    for (int type : {kBitmapRgb, kBitmapArgb, kBitmapRgb32}) {
        SCOPED_TRACE(type);
        const int pixelBytes = type == kBitmapRgb ? 3 : 4;
        const std::vector<uint8_t> zeros(kWidth * kHeight * pixelBytes, 0);
        EXPECT_EQ(PixelBytes(*NewAfterAWhiteOne(type, kWidth, kHeight)), zeros);
        Owned<IPDF_DIBitmap> cloned(NewAfterAWhiteOne(type, kWidth, kHeight)->Clone());
        EXPECT_EQ(PixelBytes(*cloned), zeros);
        Owned<IPDF_DIBitmap> drawnOn = NewAfterAWhiteOne(type, kWidth, kHeight);
        drawnOn->SetPixel(0, 0, 0xFFFFFFFF);
        const std::vector<uint8_t> after = PixelBytes(*drawnOn);
        EXPECT_EQ(std::vector<uint8_t>(after.begin() + pixelBytes, after.end()),
                  std::vector<uint8_t>(zeros.begin() + pixelBytes, zeros.end()));
    }
}

TEST(Bitmap, AClearWritesEveryPixelInItsFormat) {
    struct Case {
        int type;
        uint32_t argb;
        std::vector<uint8_t> pixel;  // B G R (A)
    };
    const Case cases[] = {
        {kBitmapRgb, 0xFFFFFFFF, {0xFF, 0xFF, 0xFF}},        {kBitmapRgb, 0xFF102030, {0x30, 0x20, 0x10}},
        {kBitmapRgb, 0x00808080, {0x80, 0x80, 0x80}},        {kBitmapArgb, 0x00000000, {0, 0, 0, 0}},
        {kBitmapArgb, 0x80FFFFFF, {0xFF, 0xFF, 0xFF, 0x80}}, {kBitmapArgb, 0xFF102030, {0x30, 0x20, 0x10, 0xFF}},
        {kBitmapRgb32, 0x00000000, {0, 0, 0, 0xFF}},         {kBitmapRgb32, 0xFFFFFFFF, {0xFF, 0xFF, 0xFF, 0xFF}},
    };
    constexpr int kWidth = 7, kHeight = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << std::hex << c.argb);
        Owned<IPDF_DIBitmap> bitmap(PDSDK_NewDIBitmap(c.type, kWidth, kHeight));
        bitmap->SetPixel(3, 2, 0xFF123456);  // written before the clear, gone after it
        bitmap->Clear(c.argb);
        EXPECT_EQ(PixelBytes(*bitmap), Repeated(c.pixel, kWidth * kHeight));
    }
}

}  // namespace
