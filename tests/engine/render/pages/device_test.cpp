// The drawing devices: fills, clips and saved states, bitmaps with blending, polygons, and
// the dash patterns of styled lines on caller-owned pixels.
#include <gtest/gtest.h>

#include <vector>

#include "IPDF_Matrix.h"
#include "IPDF_RenderContext.h"
#include "pdsdk.h"
#include "render_support.h"

namespace {

using namespace render_test;

// B G R of a pixel of a 24- or 32-bit bitmap.
struct Bgr {
    int b, g, r;
};

// The bitmap must have whole bytes per pixel, and x and y must lie inside it, as nothing is
// checked here. Rows are reached by pitch because they may be padded.
Bgr PixelAt(const IPDF_DIBitmap& bitmap, int x, int y) {
    const uint8_t* p = bitmap.GetBuffer() + static_cast<size_t>(y) * bitmap.GetPitch() + x * (bitmap.GetBpp() / 8);
    return Bgr{p[0], p[1], p[2]};
}

Owned<IPDF_DIBitmap> White(int width, int height) {
    Owned<IPDF_DIBitmap> bitmap(PDSDK_NewDIBitmap(kBitmapRgb, width, height));
    bitmap->Clear(0xFFFFFFFF);
    return bitmap;
}

TEST(FxgeDevice, FillsInsideTheClipAndRestoresSavedStates) {
    Owned<IPDF_DIBitmap> bitmap = White(40, 40);
    Owned<IPDF_FxgeDevice> device(PDSDK_CreateFxgeDevice());
    ASSERT_EQ(device->AttachBitmap(bitmap.get()), 1);

    // Alpha 0x80 is 128 of 255, so white keeps 127 of 255 in green and blue while red stays at
    // 255. The tolerance of 1 allows for rounding.
    device->FillRect(IntRect{0, 0, 10, 10}, 0x80FF0000, 0);  // half red over white
    const Bgr half = PixelAt(*bitmap, 5, 5);
    EXPECT_EQ(half.r, 255);
    EXPECT_NEAR(half.g, 127, 1);
    EXPECT_NEAR(half.b, 127, 1);

    device->SaveState();
    device->SetClipRect(IntRect{20, 20, 30, 30});
    // The rectangle covers the whole bitmap, so only the clip decides where blue lands.
    device->FillRect(IntRect{0, 0, 40, 40}, 0xFF0000FF, 0);
    EXPECT_EQ(PixelAt(*bitmap, 25, 25).b, 255);
    EXPECT_EQ(PixelAt(*bitmap, 25, 25).r, 0);
    EXPECT_EQ(PixelAt(*bitmap, 35, 35).r, 255);  // outside the clip: still white
    // The call returns 1 even though the clip hides the pixel, so the result does not tell whether
    // anything was drawn.
    EXPECT_EQ(device->SetPixel(35, 35, 0xFF00FF00, 0), 1);
    // Green is 255 on white as well; only the red value in the next check shows that the pixel was
    // not painted.
    EXPECT_EQ(PixelAt(*bitmap, 35, 35).g, 255);
    EXPECT_EQ(PixelAt(*bitmap, 35, 35).r, 255);  // clipped away, through the 1 x 1 fill too

    device->RestoreState(1);  // kept: the clip can be restored once more
    // This clip excludes (35, 35), so the green pixel below can appear only if the second restore
    // brings the saved clip back again.
    device->SetClipRect(IntRect{0, 0, 5, 5});
    device->RestoreState(0);
    device->SetPixel(35, 35, 0xFF00FF00, 0);
    EXPECT_EQ(PixelAt(*bitmap, 35, 35).r, 0);
    EXPECT_EQ(PixelAt(*bitmap, 35, 35).g, 255);
}

TEST(FxgeDevice, DrawsBitmapsWithTheirAlphaAndBlendMode) {
    Owned<IPDF_DIBitmap> source(PDSDK_NewDIBitmap(kBitmapArgb, 4, 4));
    source->Clear(0x800000FF);  // half blue
    struct Case {
        int blendType;
        uint32_t background;
        Bgr expected;
    };
    // Normal: half blue over grey; multiply: blue times grey, then half of it.
    for (const Case& c : {Case{0, 0xFF808080, {191, 64, 64}}, Case{1, 0xFF808080, {128, 64, 64}}}) {
        // Normal: blue is 255 * 128/255 + 128 * 127/255, about 191, and green and red keep 128 *
        // 127/255, about 64. Multiply: the product is 128 in blue and 0 elsewhere, and mixing it
        // half and half with the grey gives 128, 64, 64.
        Owned<IPDF_DIBitmap> target(PDSDK_NewDIBitmap(kBitmapRgb, 10, 10));
        target->Clear(c.background);
        Owned<IPDF_FxgeDevice> device(PDSDK_CreateFxgeDevice());
        device->AttachBitmap(target.get());
        device->DrawBitmap(source.get(), 3, 3, c.blendType);
        const Bgr inside = PixelAt(*target, 4, 4);
        EXPECT_NEAR(inside.b, c.expected.b, 2) << c.blendType;
        EXPECT_NEAR(inside.g, c.expected.g, 2) << c.blendType;
        EXPECT_NEAR(inside.r, c.expected.r, 2) << c.blendType;
        // The 4 x 4 source drawn at (3, 3) covers 3 to 6 in both directions, so (7, 7) is the
        // first pixel past its corner.
        EXPECT_EQ(PixelAt(*target, 7, 7).r, 128) << c.blendType;  // just outside
    }
}

// An opaque bitmap lands pixel for pixel, in the target's own format and fully opaque there,
// cut by the target's edges and the clip, whether drawn by a device or composited.
TEST(FxgeDevice, OpaqueBitmapsLandPixelForPixelInEveryTargetFormat) {
    // At left -2 the first two source columns fall off the target and columns 2 to 6 land on x 0
    // to 4. The clip ends at 4, so drawing through the device also loses x = 4, while compositing
    // keeps it. The rows land on y 3 to 7.
    constexpr int kSourceWidth = 7, kSourceHeight = 5, kLeft = -2, kTop = 3;
    const IntRect clip{0, 0, 4, 10};
    for (const int sourceType : {kBitmapRgb, kBitmapRgb32}) {
        Owned<IPDF_DIBitmap> source(PDSDK_NewDIBitmap(sourceType, kSourceWidth, kSourceHeight));
        // Red encodes the column and green the row, so a pixel landing in the wrong place is
        // noticed. The largest values, 222, 204 and 130, fit in a byte and do not spill into the
        // next channel.
        for (int y = 0; y < kSourceHeight; ++y)
            for (int x = 0; x < kSourceWidth; ++x)
                source->SetPixel(x, y, 0xFF000000u | static_cast<uint32_t>(x * 37 << 16 | y * 51 << 8 | (x + y) * 13));
        for (const int type : {kBitmapRgb, kBitmapRgba, kBitmapArgb, kBitmapRgb32}) {
            for (const bool composite : {false, true}) {
                Owned<IPDF_DIBitmap> target(PDSDK_NewDIBitmap(type, 10, 10));
                // The background alpha is 0x40, so where the target stores it, the 0xFF expected
                // under the source has to come from the drawing itself.
                target->Clear(0x40102030);
                if (composite) {
                    target->CompositeBitmap(kLeft, kTop, kSourceWidth, kSourceHeight, source.get(), 0, 0, 0);
                } else {
                    Owned<IPDF_FxgeDevice> device(PDSDK_CreateFxgeDevice());
                    device->AttachBitmap(target.get());
                    device->SetClipRect(clip);
                    device->DrawBitmap(source.get(), kLeft, kTop, 0);
                }
                const int bytes = target->GetBpp() / 8;
                for (int y = 0; y < 10; ++y) {
                    for (int x = 0; x < 10; ++x) {
                        const int sx = x - kLeft, sy = y - kTop;
                        // No test for sx >= 0 is needed, since sx is at least 2 for every target
                        // column. The clip is as high as the target, so only its columns matter.
                        const bool covered = sx < kSourceWidth && sy >= 0 && sy < kSourceHeight &&
                                             (composite || (x >= clip.left && x < clip.right));
                        const Bgr got = PixelAt(*target, x, y);
                        // Pixel (9, 0) lies right of and above the covered area in every case, so
                        // it supplies the background as this format stores it.
                        const Bgr want = covered ? PixelAt(*source, sx, sy) : PixelAt(*target, 9, 0);
                        ASSERT_TRUE(got.b == want.b && got.g == want.g && got.r == want.r)
                            << "type " << sourceType << " onto " << type << (composite ? " composited" : " drawn")
                            << " at " << x << "," << y;
                        if (covered && bytes == 4) {
                            const size_t alphaByte = static_cast<size_t>(y) * target->GetPitch() + x * 4 + 3;
                            EXPECT_EQ(target->GetBuffer()[alphaByte], 0xFF)
                                << "type " << sourceType << " onto " << type << " at " << x << "," << y;
                        }
                    }
                }
            }
        }
    }
}

// The lengths of the alternating dark and light runs along a row (a pixel is dark below 128).
std::vector<int> Runs(const IPDF_DIBitmap& bitmap, int y, int from, int to) {
    std::vector<int> runs;
    bool dark = PixelAt(bitmap, from, y).r < 128;
    int length = 0;
    for (int x = from; x < to; ++x) {
        const bool d = PixelAt(bitmap, x, y).r < 128;
        if (d != dark) {
            runs.push_back(length);
            length = 0;
            dark = d;
        }
        ++length;
    }
    // The run still open at the end is left out, because the range may have cut it short. A row of
    // one shade therefore gives an empty list.
    return runs;
}

TEST(WindowsDevice, StyledLinesFollowTheirDashPatternsInDevicePixels) {
    struct Case {
        int kind;
        int dashStyle;
        float width;
        float matrixScale;
        std::vector<int> runs;  // dark, light, dark, ... from the line's start
    };
    // Only as many runs as a case lists are compared. Where the list is empty, the case rests on
    // the return value and the dark pixel near the start. The pair with scales 1 and 2 expects
    // equal runs, so the dash lengths must not grow with the matrix.
    const Case cases[] = {
        {5, 1, 2, 1, {6, 5, 6, 5}},
        {5, 2, 2, 1, {8, 7, 8, 7}},
        {5, 4, 2, 1, {10, 7, 6, 7, 10, 7}},
        {5, 5, 2, 1, {10, 7, 34, 7, 10}},
        {5, 6, 2, 1, {18, 9, 10, 9, 18}},
        {5, 1, 2, 2, {6, 5, 6, 5}},
        {5, 0, 2, 1, {}},
        {1, 3, 9, 1, {}},
    };
    for (const Case& c : cases) {
        // The device draws straight into this memory. Declared before the device, it is destroyed
        // after it.
        std::vector<uint8_t> pixels(300 * 40 * 4, 0xFF);
        const PDSDK_DeviceContext dc{pixels.data(), 300, 40, 300 * 4, kBitmapRgb32};
        Owned<IPDF_WindowsDevice> device(PDSDK_CreateWindowsDevice());
        ASSERT_EQ(device->AttachDC(&dc), 1);
        Owned<IPDF_Matrix> matrix(PDSDK_NewMatrix(c.matrixScale, 0, 0, c.matrixScale, 0, 0));
        // Dividing by the scale cancels the matrix: at scale 2 the line from (0, 10) to (140, 10)
        // lands on row 20 from 0 to 280, just as at scale 1.
        const FloatPoint from{0, 20 / c.matrixScale};
        const FloatPoint to{280 / c.matrixScale, 20 / c.matrixScale};
        EXPECT_EQ(device->DrawStyledLine(from, to, 0xFF000000, 1, c.kind, c.dashStyle, 0, 0, 0, c.width, matrix.get()),
                  1);
        Owned<IPDF_DIBitmap> view(device->GetBitmap());
        // The same address means the view reads the caller's pixels and not a copy.
        ASSERT_EQ(view->GetBuffer(), pixels.data());
        const std::vector<int> runs = Runs(*view, 20, 0, 280);
        // The smaller of the two sizes keeps the end iterator valid when fewer runs were found
        // than expected; the comparison then fails on length.
        const std::vector<int> start(runs.begin(), runs.begin() + std::min(runs.size(), c.runs.size()));
        EXPECT_EQ(start, c.runs) << "kind " << c.kind << " style " << c.dashStyle << " scale " << c.matrixScale;
        EXPECT_LT(PixelAt(*view, 2, 20).r, 128);          // every drawn line starts dark
        EXPECT_EQ(pixels[(20 * 300 + 2) * 4 + 3], 0xFF);  // RGB32 stays opaque
    }
    // A kind that is neither 1 nor 5 draws nothing.
    std::vector<uint8_t> pixels(50 * 50 * 4, 0xFF);
    const PDSDK_DeviceContext dc{pixels.data(), 50, 50, 200, kBitmapRgb32};
    Owned<IPDF_WindowsDevice> device(PDSDK_CreateWindowsDevice());
    device->AttachDC(&dc);
    EXPECT_EQ(device->DrawStyledLine({0, 20}, {40, 20}, 0xFF000000, 1, 2, 0, 0, 0, 0, 2, nullptr), 0);
    // Every byte was 0xFF before the call, so a full count means that no pixel changed, alpha
    // included.
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0xFF), static_cast<long>(pixels.size()));
}

TEST(WindowsDevice, FillsAndStrokesPolygons) {
    std::vector<uint8_t> pixels(60 * 60 * 4, 0xFF);
    const PDSDK_DeviceContext dc{pixels.data(), 60, 60, 240, kBitmapArgb};
    Owned<IPDF_WindowsDevice> device(PDSDK_CreateWindowsDevice());
    ASSERT_EQ(device->AttachDC(&dc), 1);
    // The close flag is combined with the last line and adds the edge from (10, 50) back to (10,
    // 10).
    const PathPoint square[] = {
        {10, 10, kPathMoveTo}, {50, 10, kPathLineTo}, {50, 50, kPathLineTo}, {10, 50, kPathLineTo | kPathCloseFlag}};
    // The first colour is the stroke and the second the fill, as the blue edge and red centre
    // below show.
    EXPECT_EQ(device->DrawPolygon(square, 4, 4, 0xFF0000FF, 0xFFFF0000, 2), 1);
    Owned<IPDF_DIBitmap> view(device->GetBitmap());
    EXPECT_EQ(PixelAt(*view, 30, 30).r, 255);  // filled red
    EXPECT_EQ(PixelAt(*view, 30, 30).b, 0);
    // Row 10 is also the first row inside the square, so blue without the fill's red would show
    // the stroke lying over the fill.
    EXPECT_EQ(PixelAt(*view, 30, 10).b, 255);  // stroked blue on the edge
    EXPECT_EQ(PixelAt(*view, 5, 5).g, 255);    // untouched
}

}  // namespace
