// The JPEG provider against real libjpeg-turbo data: round trips, damaged input, scaling,
// quality tables, component layouts, ICC profiles and data that arrives in pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "pdf-extensions/jpeg_provider.h"

namespace {

IFX_JpegProvider* Jpeg() { return pdsdk::EngineJpegProvider(); }

// A smooth B G R gradient, so that JPEG keeps it within a few levels.
std::vector<uint8_t> Gradient(int width, int height, int bytesPerPixel) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * bytesPerPixel);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * bytesPerPixel];
            p[0] = static_cast<uint8_t>(40 + x * 160 / width);   // blue
            p[1] = static_cast<uint8_t>(60 + y * 120 / height);  // green
            p[2] = 200;                                          // red
            if (bytesPerPixel == 4)
                p[3] = 255;
        }
    return pixels;
}

std::vector<uint8_t> EncodeBgr(int width, int height, int bytesPerPixel = 3, int quality = 90) {
    const std::vector<uint8_t> pixels = Gradient(width, height, bytesPerPixel);
    FX_JpegSource source{pixels.data(), width, height, width * bytesPerPixel, bytesPerPixel * 8};
    std::vector<uint8_t> jpeg;
    EXPECT_TRUE(Jpeg()->Encode(source, &jpeg, quality, nullptr, 0));
    return jpeg;
}

// Every row of a decoder at its chosen ratio.
std::vector<std::vector<uint8_t>> DecodeAll(FX_JpegDecoder* decoder) {
    std::vector<std::vector<uint8_t>> rows;
    int width = 0, height = 0, pitch = 0;
    Jpeg()->GetOutputSize(decoder, &width, &height, &pitch);
    if (!Jpeg()->Rewind(decoder))
        return rows;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = Jpeg()->GetNextLine(decoder);
        if (!row)
            break;
        rows.emplace_back(row, row + width * 3);
    }
    return rows;
}

// The first value of the first quantisation table in the file.
int FirstQuantValue(const std::vector<uint8_t>& jpeg) {
    for (size_t i = 0; i + 5 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDB)
            return jpeg[i + 5];
    return -1;
}

TEST(JpegProvider, RoundTripKeepsColoursInRgbOrder) {
    const std::vector<uint8_t> jpeg = EncodeBgr(64, 48);
    FX_JpegDecoder* decoder = Jpeg()->CreateDecoder(jpeg.data(), static_cast<uint32_t>(jpeg.size()), 64, 48, 3, true);
    ASSERT_NE(decoder, nullptr);
    const auto rows = DecodeAll(decoder);
    ASSERT_EQ(rows.size(), 48u);
    const std::vector<uint8_t> source = Gradient(64, 48, 3);
    int worst = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(rows[y][x * 3 + c] - source[(y * 64 + x) * 3 + (2 - c)]));
    EXPECT_LE(worst, 8);
    EXPECT_EQ(Jpeg()->GetSrcOffset(decoder), jpeg.size());
    Jpeg()->DestroyDecoder(decoder);
}

TEST(JpegProvider, DamagedFramingStillDecodesWithoutTouchingTheCallersBytes) {
    const std::vector<uint8_t> clean = EncodeBgr(32, 32);
    std::vector<uint8_t> garbageFirst = {'j', 'u', 'n', 'k', 0xFF, 0x00};
    garbageFirst.insert(garbageFirst.end(), clean.begin(), clean.end());
    std::vector<uint8_t> cutShort(clean.begin(), clean.end() - 2);
    cutShort.push_back(0x12);
    cutShort.push_back(0x34);
    const std::vector<uint8_t> cutShortCopy = cutShort;

    FX_JpegDecoder* reference = Jpeg()->CreateDecoder(clean.data(), static_cast<uint32_t>(clean.size()), 32, 32, 3, true);
    const auto expected = DecodeAll(reference);
    Jpeg()->DestroyDecoder(reference);

    for (const auto* input : {&garbageFirst, &cutShort}) {
        FX_JpegDecoder* decoder =
            Jpeg()->CreateDecoder(input->data(), static_cast<uint32_t>(input->size()), 32, 32, 3, true);
        ASSERT_NE(decoder, nullptr);
        EXPECT_EQ(DecodeAll(decoder), expected);
        Jpeg()->DestroyDecoder(decoder);
    }
    EXPECT_EQ(cutShort, cutShortCopy);
}

TEST(JpegProvider, RefusesRequestsTheFileCannotMeet) {
    const std::vector<uint8_t> jpeg = EncodeBgr(32, 16);
    const uint32_t size = static_cast<uint32_t>(jpeg.size());
    EXPECT_EQ(Jpeg()->CreateDecoder(jpeg.data(), size, 32, 16, 4, true), nullptr);
    EXPECT_EQ(Jpeg()->CreateDecoder(jpeg.data(), size, 33, 16, 3, true), nullptr);
    const std::vector<uint8_t> noise(500, 0x5A);
    EXPECT_EQ(Jpeg()->CreateDecoder(noise.data(), 500, 8, 8, 1, false), nullptr);
    FX_JpegInfo info;
    EXPECT_FALSE(Jpeg()->LoadInfo(noise.data(), 500, &info, true));
    EXPECT_FALSE(Jpeg()->Rewind(nullptr));
    EXPECT_EQ(Jpeg()->GetNextLine(nullptr), nullptr);
    EXPECT_EQ(Jpeg()->ReadHeader(nullptr, nullptr, nullptr, nullptr), 1);
}

TEST(JpegProvider, DownScalePicksTheLargestRatioThatKeepsTheDestinationSize) {
    const std::vector<uint8_t> jpeg = EncodeBgr(800, 600);
    struct Case {
        int destWidth, destHeight, outWidth, outHeight;
    };
    for (const Case& c : {Case{100, 75, 100, 75}, Case{90, 60, 100, 75}, Case{200, 150, 200, 150},
                          Case{266, 200, 400, 300}, Case{500, 400, 800, 600}}) {
        FX_JpegDecoder* decoder = Jpeg()->CreateDecoder(jpeg.data(), static_cast<uint32_t>(jpeg.size()), 800, 600, 3, true);
        ASSERT_NE(decoder, nullptr);
        Jpeg()->DownScale(decoder, c.destWidth, c.destHeight);
        int width = 0, height = 0, pitch = 0;
        Jpeg()->GetOutputSize(decoder, &width, &height, &pitch);
        EXPECT_EQ(width, c.outWidth) << c.destWidth;
        EXPECT_EQ(height, c.outHeight) << c.destWidth;
        EXPECT_EQ(pitch % 4, 0);
        EXPECT_EQ(DecodeAll(decoder).size(), static_cast<size_t>(c.outHeight));
        Jpeg()->DestroyDecoder(decoder);
    }
}

TEST(JpegProvider, QualityScalesTheStandardTablesExceptAtTheDefault) {
    struct Case {
        int quality, firstLuminanceValue;
    };
    for (const Case& c : {Case{75, 8}, Case{100, 1}, Case{10, 80}, Case{50, 16}})
        EXPECT_EQ(FirstQuantValue(EncodeBgr(16, 16, 3, c.quality)), c.firstLuminanceValue) << c.quality;
}

TEST(JpegProvider, ComponentLayouts) {
    // 32-bit B G R x is written as three components; CMYK as four inverted ones.
    FX_JpegInfo info;
    const std::vector<uint8_t> rgb32 = EncodeBgr(16, 16, 4);
    ASSERT_TRUE(Jpeg()->LoadInfo(rgb32.data(), static_cast<uint32_t>(rgb32.size()), &info, false));
    EXPECT_EQ(info.components, 3);
    EXPECT_EQ(info.bitsPerComponent, 8);
    EXPECT_TRUE(info.colorTransform);

    std::vector<uint8_t> cmyk(16 * 16 * 4);
    for (size_t i = 0; i < cmyk.size(); i += 4) {
        cmyk[i] = 10;
        cmyk[i + 1] = 60;
        cmyk[i + 2] = 120;
        cmyk[i + 3] = 200;
    }
    FX_JpegSource source{cmyk.data(), 16, 16, 64, 32, true};
    std::vector<uint8_t> jpeg;
    ASSERT_TRUE(Jpeg()->Encode(source, &jpeg, 100, nullptr, 0));
    ASSERT_TRUE(Jpeg()->LoadInfo(jpeg.data(), static_cast<uint32_t>(jpeg.size()), &info, false));
    EXPECT_EQ(info.components, 4);
    FX_JpegDecoder* decoder = Jpeg()->CreateDecoder(jpeg.data(), static_cast<uint32_t>(jpeg.size()), 16, 16, 4, true);
    ASSERT_NE(decoder, nullptr);
    ASSERT_TRUE(Jpeg()->Rewind(decoder));
    const uint8_t* row = Jpeg()->GetNextLine(decoder);
    ASSERT_NE(row, nullptr);
    const int expected[4] = {245, 195, 135, 55};
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(row[c], expected[c], 2) << c;
    Jpeg()->DestroyDecoder(decoder);

    std::vector<uint8_t> grey(8 * 8, 128);
    std::vector<uint8_t> out;
    EXPECT_TRUE(Jpeg()->Encode(FX_JpegSource{grey.data(), 8, 8, 8, 8}, &out, 75, nullptr, 0));
    ASSERT_TRUE(Jpeg()->LoadInfo(out.data(), static_cast<uint32_t>(out.size()), &info, false));
    EXPECT_EQ(info.components, 1);
    EXPECT_FALSE(Jpeg()->Encode(FX_JpegSource{grey.data(), 8, 8, 8, 8, false, true}, &out, 75, nullptr, 0));
    EXPECT_FALSE(Jpeg()->Encode(FX_JpegSource{grey.data(), 16, 8, 8, 4}, &out, 75, nullptr, 0));
}

TEST(JpegProvider, IccProfileSurvivesEncodeAndLoadInfo) {
    std::vector<uint8_t> profile(70000);  // more than one APP2 chunk
    for (size_t i = 0; i < profile.size(); ++i)
        profile[i] = static_cast<uint8_t>(i * 7 + 3);
    const std::vector<uint8_t> pixels = Gradient(24, 24, 3);
    std::vector<uint8_t> jpeg;
    ASSERT_TRUE(Jpeg()->Encode(FX_JpegSource{pixels.data(), 24, 24, 72, 24}, &jpeg, 100, profile.data(),
                               static_cast<uint32_t>(profile.size())));
    FX_JpegInfo info;
    ASSERT_TRUE(Jpeg()->LoadInfo(jpeg.data(), static_cast<uint32_t>(jpeg.size()), &info, true));
    EXPECT_EQ(info.iccProfile, profile);
    ASSERT_TRUE(Jpeg()->LoadInfo(jpeg.data(), static_cast<uint32_t>(jpeg.size()), &info, false));
    EXPECT_TRUE(info.iccProfile.empty());
}

TEST(JpegProvider, PieceByPieceDecodingMatchesTheWholeBuffer) {
    // The ICC chunks are skipped markers, so small pieces exercise skips beyond the input.
    std::vector<uint8_t> profile(3000, 0x42);
    const std::vector<uint8_t> pixels = Gradient(40, 30, 3);
    std::vector<uint8_t> jpeg;
    ASSERT_TRUE(Jpeg()->Encode(FX_JpegSource{pixels.data(), 40, 30, 120, 24}, &jpeg, 90, profile.data(),
                               static_cast<uint32_t>(profile.size())));
    FX_JpegDecoder* whole = Jpeg()->CreateDecoder(jpeg.data(), static_cast<uint32_t>(jpeg.size()), 40, 30, 3, true);
    const auto expected = DecodeAll(whole);
    Jpeg()->DestroyDecoder(whole);

    FX_JpegProgressive* context = Jpeg()->Start();
    ASSERT_NE(context, nullptr);
    // Like a download: each piece is appended to what the decoder has not consumed yet.
    constexpr size_t kPiece = 100;
    size_t offset = 0;
    std::vector<uint8_t> window;
    const auto feed = [&] {
        if (offset >= jpeg.size())
            return false;
        const uint8_t* next = nullptr;
        const uint32_t left = Jpeg()->GetAvailInput(context, &next);
        std::vector<uint8_t> unread(next, next + (next ? left : 0));
        const size_t n = std::min(kPiece, jpeg.size() - offset);
        unread.insert(unread.end(), jpeg.begin() + static_cast<long>(offset), jpeg.begin() + static_cast<long>(offset + n));
        window.swap(unread);
        Jpeg()->Input(context, window.data(), static_cast<uint32_t>(window.size()));
        offset += n;
        return true;
    };
    int width = 0, height = 0, components = 0, result = 2;
    while (result == 2 && feed())
        result = Jpeg()->ReadHeader(context, &width, &height, &components);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(width, 40);
    EXPECT_EQ(height, 30);
    EXPECT_EQ(components, 3);
    EXPECT_GT(offset, profile.size());
    while (!Jpeg()->StartScanline(context, 1))
        ASSERT_TRUE(feed());
    std::vector<std::vector<uint8_t>> rows;
    std::vector<uint8_t> row(40 * 3);
    while (rows.size() < 30) {
        if (Jpeg()->ReadScanline(context, row.data()))
            rows.push_back(row);
        else
            ASSERT_TRUE(feed());
    }
    EXPECT_EQ(rows, expected);
    Jpeg()->Finish(context);
}

}  // namespace
