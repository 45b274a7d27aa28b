// The JPEG provider's encoding, read back by MuPDF's own JPEG decoder: colours in the right
// order, quality tables, component layouts and ICC profiles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/mupdf_guard.h"
#include "pdf-extensions/jpeg_provider.h"

namespace {

// Encodes generated pixels through the engine's provider and examines the resulting bytes in two
// ways. MuPDF decodes them for size, component count and colours, while small marker scanners read
// the quantisation table and the embedded profile straight from the file. The source is stored B G
// R and the decoded samples are R G B, so comparisons have to reverse the channel index.
IFX_JpegProvider* Jpeg() { return pdsdk::EngineJpegProvider(); }

// A smooth B G R gradient, so that JPEG keeps it within a few levels.
std::vector<uint8_t> Gradient(int width, int height, int bytesPerPixel) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * bytesPerPixel);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * bytesPerPixel];
            // The values stay inside a byte at both ends: at width 64 blue runs from 40 to 197,
            // and at height 48 green runs from 60 to 177.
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
    // The rows are packed without padding, so the row length is simply width times bytes per
    // pixel, for example 192 for 64 pixels of 3 bytes.
    FX_JpegSource source{pixels.data(), width, height, width * bytesPerPixel, bytesPerPixel * 8};
    std::vector<uint8_t> jpeg;
    EXPECT_TRUE(Jpeg()->Encode(source, &jpeg, quality, nullptr, 0));
    return jpeg;
}

// The image as MuPDF decodes it: components per pixel and the samples, rows from the top.
struct Decoded {
    int components = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> samples;
};

Decoded DecodeWithMuPdf(const std::vector<uint8_t>& jpeg) {
    fz_context* ctx = pdsdk::Ctx();
    // These live outside the guarded call and start as null, so that the drops at the end can
    // release whatever was created; the fz_drop functions accept null.
    fz_buffer* buffer = nullptr;
    fz_image* image = nullptr;
    fz_pixmap* pixmap = nullptr;
    Decoded out;
    pdsdk::TryMu(ctx, [&] {
        buffer = fz_new_buffer_from_copied_data(ctx, jpeg.data(), jpeg.size());
        image = fz_new_image_from_buffer(ctx, buffer);
        pixmap = fz_get_pixmap_from_image(ctx, image, nullptr, nullptr, nullptr, nullptr);
        out.components = fz_pixmap_components(ctx, pixmap);
        out.width = fz_pixmap_width(ctx, pixmap);
        out.height = fz_pixmap_height(ctx, pixmap);
        const unsigned char* samples = fz_pixmap_samples(ctx, pixmap);
        const ptrdiff_t stride = fz_pixmap_stride(ctx, pixmap);
        // Rows are copied one at a time by stride, so padding after a row does not get into the
        // samples.
        for (int y = 0; y < out.height; ++y)
            out.samples.insert(out.samples.end(), samples + y * stride,
                               samples + y * stride + static_cast<ptrdiff_t>(out.width) * out.components);
    });
    fz_drop_pixmap(ctx, pixmap);
    fz_drop_image(ctx, image);
    fz_drop_buffer(ctx, buffer);
    return out;
}

// The first value of the first quantisation table in the file.
int FirstQuantValue(const std::vector<uint8_t>& jpeg) {
    // After the two marker bytes come two of length and one of precision and table number, which
    // puts the first value at offset 5. In FF DB 00 43 00 08 the result is 8. A file without a
    // table gives -1.
    for (size_t i = 0; i + 5 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDB)
            return jpeg[i + 5];
    return -1;
}

// The data of the APP2 "ICC_PROFILE" markers, joined in file order.
std::vector<uint8_t> IccChunks(const std::vector<uint8_t>& jpeg) {
    static constexpr char kTag[] = "ICC_PROFILE";
    std::vector<uint8_t> profile;
    size_t i = 2;  // after the start of image
    // The walk ends at the start of scan, FF DA, because the compressed data after it is not
    // divided into segments with lengths.
    while (i + 4 <= jpeg.size() && jpeg[i] == 0xFF && jpeg[i + 1] != 0xDA) {
        // The length is big-endian and counts its own two bytes but not the marker, hence the step
        // of 2 + length to the next segment.
        const size_t length = static_cast<size_t>(jpeg[i + 2]) << 8 | jpeg[i + 3];
        const uint8_t* data = &jpeg[i + 4];
        // The tag is compared with its terminating zero, 12 bytes. With two bytes of length and
        // two for chunk number and count, the overhead is 16, and the profile data starts 14 bytes
        // after the length.
        if (jpeg[i + 1] == 0xE2 && length >= 16 && std::equal(kTag, kTag + sizeof kTag, data))
            profile.insert(profile.end(), data + 14, data + length - 2);
        i += 2 + length;
    }
    return profile;
}

TEST(JpegProvider, EncodedColoursReadBackInRgbOrder) {
    const std::vector<uint8_t> jpeg = EncodeBgr(64, 48);
    const Decoded decoded = DecodeWithMuPdf(jpeg);
    ASSERT_EQ(decoded.components, 3);
    ASSERT_EQ(decoded.width, 64);
    ASSERT_EQ(decoded.height, 48);
    const std::vector<uint8_t> source = Gradient(64, 48, 3);
    int worst = 0;
    // Index 2 - c pairs R G B with B G R. Swapped red and blue would differ by 160 in the first
    // column, far above the limit of 8.
    for (size_t p = 0; p < static_cast<size_t>(64 * 48); ++p)
        for (size_t c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(decoded.samples[p * 3 + c] - source[p * 3 + (2 - c)]));
    EXPECT_LE(worst, 8);
}

TEST(JpegProvider, QualityScalesTheStandardTablesExceptAtTheDefault) {
    struct Case {
        int quality, firstLuminanceValue;
    };
    // The standard luminance table starts with 16. Quality 50 keeps it, 10 multiplies it by five
    // to 80, 75 halves it to 8, and 100 scales it to zero, which is raised to 1 because a
    // quantiser cannot be zero.
    for (const Case& c : {Case{75, 8}, Case{100, 1}, Case{10, 80}, Case{50, 16}})
        EXPECT_EQ(FirstQuantValue(EncodeBgr(16, 16, 3, c.quality)), c.firstLuminanceValue) << c.quality;
}

TEST(JpegProvider, ComponentLayouts) {
    // 32-bit B G R x is written as three components.
    EXPECT_EQ(DecodeWithMuPdf(EncodeBgr(16, 16, 4)).components, 3);

    // CMYK as four components, stored inverted under the Adobe marker that readers undo.
    std::vector<uint8_t> cmyk(16 * 16 * 4);
    const uint8_t ink[4] = {10, 60, 120, 200};
    for (size_t i = 0; i < cmyk.size(); ++i)
        cmyk[i] = ink[i % 4];
    std::vector<uint8_t> jpeg;
    ASSERT_TRUE(Jpeg()->Encode(FX_JpegSource{cmyk.data(), 16, 16, 64, 32, true}, &jpeg, 100, nullptr, 0));
    const Decoded decoded = DecodeWithMuPdf(jpeg);
    ASSERT_EQ(decoded.components, 4);
    // Every pixel has the same ink, so the first one stands for the whole image.
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(decoded.samples[static_cast<size_t>(c)], ink[c], 2) << c;

    std::vector<uint8_t> grey(8 * 8, 128);
    std::vector<uint8_t> out;
    EXPECT_TRUE(Jpeg()->Encode(FX_JpegSource{grey.data(), 8, 8, 8, 8}, &out, 75, nullptr, 0));
    EXPECT_EQ(DecodeWithMuPdf(out).components, 1);
    EXPECT_FALSE(Jpeg()->Encode(FX_JpegSource{grey.data(), 8, 8, 8, 8, false, true}, &out, 75, nullptr, 0));
    // Eight bytes a row do hold 16 pixels of 4 bits, so the sizes agree and it is the depth that
    // is refused.
    EXPECT_FALSE(Jpeg()->Encode(FX_JpegSource{grey.data(), 16, 8, 8, 4}, &out, 75, nullptr, 0));
}

TEST(JpegProvider, IccProfileIsWrittenInChunks) {
    std::vector<uint8_t> profile(70000);  // more than one APP2 chunk
    for (size_t i = 0; i < profile.size(); ++i)
        profile[i] = static_cast<uint8_t>(i * 7 + 3);
    // A segment length has 16 bits, so a chunk carries at most 65535 - 16 = 65519 profile bytes,
    // and 70000 need at least two.
    const std::vector<uint8_t> pixels = Gradient(24, 24, 3);
    std::vector<uint8_t> jpeg;
    ASSERT_TRUE(Jpeg()->Encode(FX_JpegSource{pixels.data(), 24, 24, 72, 24}, &jpeg, 100, profile.data(),
                               static_cast<uint32_t>(profile.size())));
    EXPECT_EQ(IccChunks(jpeg), profile);
    EXPECT_EQ(DecodeWithMuPdf(jpeg).width, 24);
    EXPECT_TRUE(IccChunks(EncodeBgr(24, 24)).empty());
}

}  // namespace
