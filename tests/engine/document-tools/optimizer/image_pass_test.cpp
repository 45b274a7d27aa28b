// The image pass as its callers see it: what pdfimages lists in the saved file, the counted
// saving, and pages that look as they did.
#include <gtest/gtest.h>

#include "engine/document-tools/optimizer/optimizer_fixtures.h"
#include "engine/document-tools/tool_test_support.h"
#include "engine/save/saved_pdf.h"

namespace {

using namespace optimizer_test;
using namespace tools_test;

// Turns on both kinds of recompression: in the tests below, colour mode 1 gives JPEG and mono mode
// 2 gives CCITT. A target of 0 means no scaling, so tests that are only about encoding pass 0 for
// both resolutions.
PdfOptimizeOptions ImageOptions(int targetDpi, int thresholdDpi) {
    PdfOptimizeOptions options = NoMeasures();
    options.colorImageMode = 1;
    options.monoImageMode = 2;
    options.jpegQuality = 85;
    options.targetDpi = targetDpi;
    options.thresholdDpi = thresholdDpi;
    return options;
}

// Optimizes the file into a new one and lists the images the new one holds.
std::vector<ImageRow> OptimizedImages(const fs::path& in, const PdfOptimizeOptions& options, OptimizeRun* run = nullptr,
                                      fs::path* saved = nullptr) {
    const fs::path out = OutputPath("optimized.pdf");
    const OptimizeRun done = RunOptimizer(in, options, true, out);
    EXPECT_EQ(done.code, kOptimizeDone);
    // The file is checked before its images are listed, so each test that comes through here also
    // proves that its output is a well-formed PDF.
    EXPECT_EQ(save_test::QpdfCheck(out), 0) << out;
    if (run)
        *run = done;
    if (saved)
        *saved = out;
    return ListImages(out);
}

// A 600 x 600 image drawn 144 points wide: 300 dots per inch.
const char kAt300Dpi[] = "144 0 0 144 100 100";

// The image has 300 dpi. With 150/225 it is above the threshold and is halved to 300 pixels. With
// 150/300 it only equals the threshold and keeps its 600. A target of 0 scales nothing, and a
// target of 600 would enlarge it, which is not done.
TEST(ImagePass, ImagesAboveTheThresholdAreScaledToTheTargetResolution) {
    const fs::path in = WriteFixture("rgb.pdf", ImagePagesPdf({RgbImage(600, 600)}, {{{0, kAt300Dpi}}}));
    struct Case {
        int target;
        int threshold;
        int side;
    };
    for (const Case& c : {Case{150, 225, 300}, Case{150, 300, 600}, Case{0, 0, 600}, Case{600, 100, 600}}) {
        OptimizeRun run;
        const std::vector<ImageRow> images = OptimizedImages(in, ImageOptions(c.target, c.threshold), &run);
        // Guards the images[0] reads below, which would go out of range on an empty list.
        ASSERT_EQ(images.size(), 1u) << c.target << "/" << c.threshold;
        EXPECT_EQ(images[0].width, c.side) << c.target << "/" << c.threshold;
        EXPECT_EQ(images[0].height, c.side);
        // Holds for all four cases: an image that is not scaled is still recompressed.
        EXPECT_EQ(images[0].encoding, "jpeg");
        EXPECT_EQ(images[0].color, "rgb");
        EXPECT_GT(run.result.imageBytes, 0);
        // No other measure is on, so the total has to be the image saving alone.
        EXPECT_EQ(run.result.totalBytes, run.result.imageBytes);
    }
}

TEST(ImagePass, AnImageBecomesNoSmallerThanOnePixel) {
    // Ten pixels drawn half a point wide: 1440 dpi, scaled by 0.05.
    const fs::path in = WriteFixture("tiny.pdf", ImagePagesPdf({RgbImage(10, 10)}, {{{0, "0.5 0 0 0.5 100 100"}}}));
    // The scale is 72 / 1440 = 0.05, which makes 10 pixels into half a pixel. The size must then
    // be held at 1, since an image of no width or height could not be encoded.
    const std::vector<ImageRow> images = OptimizedImages(in, ImageOptions(72, 0));
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].width, 1);
    EXPECT_EQ(images[0].height, 1);
}

TEST(ImagePass, AnImageDrawnTwiceIsHandledOnceAtItsFirstDrawingsSize) {
    // 300 dpi on page 1, 600 dpi on page 2, and again on page 2 even larger.
    const fs::path in = WriteFixture(
        "shared.pdf",
        ImagePagesPdf({RgbImage(600, 600)}, {{{0, kAt300Dpi}}, {{0, "72 0 0 72 10 10"}, {0, "288 0 0 288 100 100"}}}));
    OptimizeRun run;
    const std::vector<ImageRow> images = OptimizedImages(in, ImageOptions(150, 0), &run);
    // The listing has one row for each drawing, so the single image shows up three times.
    ASSERT_EQ(images.size(), 3u);
    // Half of 600, from the 300 dpi of the first drawing. The 600 dpi drawing would have given 150
    // pixels and the 150 dpi one would have left 600, so the width shows which drawing decided.
    for (const ImageRow& image : images)
        EXPECT_EQ(image.width, 300);
    const OptimizeRun audit = RunOptimizer(in, ImageOptions(150, 0), false);
    // The audit leaves the document as it is, yet must count the shared image once, as the applied
    // run does. Counting it at each drawing would make the two savings differ.
    EXPECT_EQ(audit.result.imageBytes, run.result.imageBytes);
}

TEST(ImagePass, GreyStaysGreyAndPaletteImagesBecomeRgb) {
    // One byte for each of the 16 pixels, all palette entry 1 (blue). The next line makes a single
    // pixel red, so both entries are in use.
    TestImageStream indexed{4, 4, "/ColorSpace [/Indexed /DeviceRGB 1 <FF0000 0000FF>] /BitsPerComponent 8",
                            std::string(16, '\1')};
    indexed.data[5] = '\0';
    const fs::path in = WriteFixture(
        "kinds.pdf",
        ImagePagesPdf({GreyImage(200, 100), indexed}, {{{0, "200 0 0 100 10 10"}, {1, "40 0 0 40 300 300"}}}));
    // A JPEG of the 16-pixel palette image is longer than its raw bytes. The test thus relies on
    // ImageOptions not asking for smaller results only.
    const std::vector<ImageRow> images = OptimizedImages(in, ImageOptions(0, 0));
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].color, "gray");
    EXPECT_EQ(images[0].encoding, "jpeg");
    EXPECT_EQ(images[1].color, "rgb");
    EXPECT_EQ(images[1].encoding, "jpeg");
}

TEST(ImagePass, MaskedImagesAndStencilsAreLeftAsTheyAre) {
    // Second in the list below but not drawn by the page: it is reached only through the /SMask
    // entry of the first image.
    const TestImageStream softMask = GreyImage(100, 100);
    TestImageStream withSoftMask = RgbImage(100, 100);
    withSoftMask.entries += " /SMask 4 0 R";  // the second image of the file
    TestImageStream keyed = RgbImage(100, 100);
    // Hides pixels with red and green from 0 to 40 and any blue. JPEG changes sample values
    // slightly, which would move pixels into or out of that range.
    keyed.entries += " /Mask [0 40 0 40 0 255]";
    // One bit a pixel: 64 pixels make 8 bytes a row, for 64 rows. The byte 0x0f gives stripes four
    // pixels wide.
    const TestImageStream stencil{64, 64, "/ImageMask true", std::string(8 * 64, '\x0f')};
    const fs::path in = WriteFixture(
        "masked.pdf", ImagePagesPdf({withSoftMask, softMask, keyed, stencil},
                                    {{{0, "100 0 0 100 10 10"}, {2, "100 0 0 100 200 10"}, {3, "64 0 0 64 10 200"}}}));
    OptimizeRun run;
    const std::vector<ImageRow> images = OptimizedImages(in, ImageOptions(72, 0), &run);
    EXPECT_EQ(run.result.imageBytes, 0);
    for (const ImageRow& image : images) {
        EXPECT_NE(image.encoding, "jpeg");
        EXPECT_NE(image.encoding, "ccitt");
        // The stencil is the 64-pixel image and has no colour space, which the listing shows as
        // "-". The others must keep their 100 pixels.
        EXPECT_EQ(image.width, image.color == "-" ? 64 : 100);
    }
}

// One-bit images follow the mono mode whatever their colour space. The palette scan has to stay
// indexed, because its two colours live in the palette and not in the bits.
TEST(ImagePass, OneBitScansBecomeGroupFourAndLookTheSame) {
    struct Case {
        const char* name;
        TestImageStream image;
        const char* color;
    };
    for (const Case& c :
         {Case{"grey", ScanImage(800, 1000), "gray"}, Case{"palette", PaletteScanImage(800, 1000), "index"}}) {
        const std::vector<std::vector<DrawnImage>> page{{{0, "400 0 0 500 100 100"}}};
        const fs::path in = WriteFixture("scan.pdf", ImagePagesPdf({c.image}, page));
        fs::path out;
        const std::vector<ImageRow> images = OptimizedImages(in, ImageOptions(0, 0), nullptr, &out);
        ASSERT_EQ(images.size(), 1u) << c.name;
        EXPECT_EQ(images[0].encoding, "ccitt") << c.name;
        EXPECT_EQ(images[0].bitsPerComponent, 1) << c.name;
        EXPECT_EQ(images[0].color, c.color) << c.name;
        // Far stricter than the limit for JPEG results: Group 4 loses nothing and no scaling is
        // asked for, so the pages should match almost exactly.
        EXPECT_LT(MeanDifference(RenderPage(in, 1, 100), RenderPage(out, 1, 100)), 0.01) << c.name;
        // Stored raw, the scan takes 100 000 bytes; as Group 4 less than half of that.
        const fs::path raw = WriteFixture("raw-scan.pdf", ImagePagesPdf({c.image}, page, false));
        // The final false in the fixture call stores the scan unfiltered, 800 x 1000 / 8 = 100 000
        // bytes, so the saving is measured against a known size.
        EXPECT_GT(RunOptimizer(raw, ImageOptions(0, 0), false).result.imageBytes, 50000) << c.name;
    }
}

TEST(ImagePass, EachKindOfImageFollowsOnlyItsOwnMode) {
    const fs::path in =
        WriteFixture("mixed.pdf", ImagePagesPdf({ScanImage(160, 160), RgbImage(160, 160)},
                                                {{{0, "160 0 0 160 10 10"}, {1, "160 0 0 160 200 10"}}}));
    // Starts with both kinds on and switches one off, so the image that stays as it was shows that
    // its own mode decides and not the other's.
    PdfOptimizeOptions colourOnly = ImageOptions(0, 0);
    colourOnly.monoImageMode = 0;
    std::vector<ImageRow> images = OptimizedImages(in, colourOnly);
    ASSERT_EQ(images.size(), 2u);
    EXPECT_NE(images[0].encoding, "ccitt");
    EXPECT_EQ(images[1].encoding, "jpeg");

    PdfOptimizeOptions monoOnly = ImageOptions(0, 0);
    monoOnly.colorImageMode = 0;
    // Mode 3 is accepted for one-bit images too and also ends in CCITT.
    monoOnly.monoImageMode = 3;
    images = OptimizedImages(in, monoOnly);
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].encoding, "ccitt");
    EXPECT_NE(images[1].encoding, "jpeg");
}

TEST(ImagePass, ALongerResultIsKeptOnlyWhenAskedToReplaceAnyway) {
    // Four pixels as JPEG take far more bytes than the 48 they take raw.
    const fs::path in = WriteFixture("small.pdf", ImagePagesPdf({RgbImage(4, 4)}, {{{0, "40 0 0 40 10 10"}}}));
    for (const int onlySmaller : {0, 1}) {
        PdfOptimizeOptions options = ImageOptions(0, 0);
        options.replaceOnlySmaller = onlySmaller;
        OptimizeRun run;
        const std::vector<ImageRow> images = OptimizedImages(in, options, &run);
        ASSERT_EQ(images.size(), 1u);
        // Compares two truths, so it checks both ways: JPEG when longer results are allowed, the
        // old encoding when they are not.
        EXPECT_EQ(images[0].encoding == "jpeg", onlySmaller == 0);
        // Zero in both runs: a replacement that grew the file must not count as a negative saving.
        EXPECT_EQ(run.result.imageBytes, 0);
    }
}

TEST(ImagePass, RecompressedColourImagesLookAsBefore) {
    const fs::path in = WriteFixture("look.pdf", ImagePagesPdf({RgbImage(600, 600), GreyImage(300, 300)},
                                                               {{{0, kAt300Dpi}, {1, "144 0 0 144 300 300"}}}));
    fs::path out;
    // Covers both paths at once. The colour image has 300 dpi, above the threshold of 200, and is
    // halved; the grey one, 300 pixels over 144 points, has 150 dpi and is only recompressed.
    OptimizedImages(in, ImageOptions(150, 200), nullptr, &out);
    // JPEG and scaling both change pixels a little, so the limit is looser here than for one-bit
    // scans.
    EXPECT_LT(MeanDifference(RenderPage(in, 1, 72), RenderPage(out, 1, 72)), 2.0);
}

}  // namespace
