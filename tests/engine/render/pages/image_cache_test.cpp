// The render image cache: reuse without decoding, one entry per decoded size, the DCT flag
// for each way of writing the filter, and trimming to a byte budget.
#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "IPDF_RenderContext.h"
#include "pdf-extensions/jpeg_provider.h"
#include "pdf-extensions/render_image_cache.h"
#include "pdsdk.h"
#include "render_support.h"
#include "core/mupdf_guard.h"
#include "implementation/page.h"
#include "implementation/render/page_render_state.h"
#include "support/test_env.h"

namespace {

using namespace render_test;

// Tests PageRenderCache from two sides: directly, by looking up images built in memory, and
// through a page, by rendering a small PDF twice and reading the cache that the page's render
// state holds. MuPDF calls that may throw run inside pdsdk::TryMu with the result preset to null,
// so a failure shows up as a null pointer in the assertions. Each lookup hands its caller a
// reference of its own, apart from the one the cache keeps, and the tests drop both pixmaps and
// images themselves. Sizes are checked in bytes, so image dimensions and component counts decide
// the expected values.
std::vector<uint8_t> Jpeg(int width, int height, uint8_t shade) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 3, shade);
    std::vector<uint8_t> out;
    // Rows are packed without padding: 24 bits per pixel gives a pitch of width * 3, or 192 bytes
    // for a width of 64. The buffer above is sized to match.
    pdsdk::EngineJpegProvider()->Encode(FX_JpegSource{pixels.data(), width, height, width * 3, 24}, &out, 90, nullptr,
                                        0);
    return out;
}

// A compressed JPEG image, decoded on demand like the images of a page.
fz_image* JpegImage(fz_context* ctx, int width, int height, uint8_t shade = 128) {
    const std::vector<uint8_t> bytes = Jpeg(width, height, shade);
    fz_image* image = nullptr;
    pdsdk::TryMu(ctx, [&] {
        // The buffer has to copy the bytes: the image decodes them on a later lookup, when the
        // local vector is gone.
        fz_buffer* buffer = fz_new_buffer_from_copied_data(ctx, bytes.data(), bytes.size());
        image = fz_new_image_from_buffer(ctx, buffer);
        // The image holds its own reference to the buffer, so this releases only the one taken at
        // creation.
        fz_drop_buffer(ctx, buffer);
    });
    return image;
}

// Looks the image up without asking for a colour space. The l2factor halves the size that many
// times, so 2 turns 64 pixels into 64 / 4 = 16. The caller must drop the result after every call,
// even when two calls return the same pointer.
fz_pixmap* Lookup(PageRenderCache& cache, fz_image* image, int l2factor) {
    fz_context* ctx = pdsdk::Ctx();
    fz_pixmap* pixmap = nullptr;
    pdsdk::TryMu(ctx, [&] { pixmap = cache.GetCachedBitmap(ctx, image, l2factor); });
    return pixmap;
}

TEST(RenderImageCache, ASecondLookupReusesTheDecodedBitmap) {
    fz_context* ctx = pdsdk::Ctx();
    fz_image* image = JpegImage(ctx, 64, 64);
    PageRenderCache cache;
    fz_pixmap* first = Lookup(cache, image, 2);
    fz_pixmap* second = Lookup(cache, image, 2);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->w, 16);
    ASSERT_NE(cache.EntriesOf(image), nullptr);
    ASSERT_EQ(cache.EntriesOf(image)->size(), 1u);
    // The reference is read only before the next lookup, which adds an entry to this same list.
    const ImageCacheEntry& entry = cache.EntriesOf(image)->front();
    EXPECT_TRUE(entry.dct);
    EXPECT_EQ(entry.imageWidth, 64);
    EXPECT_EQ(entry.decodeWidth, 16);
    // The cache counts sample bytes, not entries: 16 rows of 16 * 3 bytes are 768.
    EXPECT_EQ(cache.CacheSize(), static_cast<uint32_t>(first->stride * first->h));
    // The counter moves on a hit as well as on a decode, so two lookups of one bitmap make 2.
    EXPECT_EQ(cache.TimeCount(), 2u);

    // Another level of detail is another entry of the same stream.
    fz_pixmap* full = Lookup(cache, image, 0);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->w, 64);
    EXPECT_EQ(cache.EntriesOf(image)->size(), 2u);
    EXPECT_EQ(cache.CacheSize(), static_cast<uint32_t>(first->stride * first->h + full->stride * full->h));

    // Clearing takes away the image's list itself, so EntriesOf gives null afterwards and not an
    // empty list.
    cache.ClearAll();
    EXPECT_EQ(cache.CacheSize(), 0u);
    EXPECT_EQ(cache.TimeCount(), 0u);
    EXPECT_EQ(cache.EntriesOf(image), nullptr);
    // The pixmaps outlive the cleared cache through the callers' references. Here first and second
    // are one pixmap, dropped twice because two lookups each added a reference.
    fz_drop_pixmap(ctx, first);
    fz_drop_pixmap(ctx, second);
    fz_drop_pixmap(ctx, full);
    fz_drop_image(ctx, image);
}

// A 2 x 2 image of one colour in the colour space, made from its pixels.
fz_image* SolidImage(fz_context* ctx, fz_colorspace* colours, const std::vector<uint8_t>& pixel) {
    fz_image* image = nullptr;
    pdsdk::TryMu(ctx, [&] {
        fz_pixmap* pixmap = fz_new_pixmap(ctx, colours, 2, 2, nullptr, 0);
        // Writes the four pixels one after another, n bytes apart. This relies on rows without
        // padding: for RGB the offsets are 0, 3, 6 and 9, and the second row starts at 6.
        for (int i = 0; i < 4; ++i)
            std::copy(pixel.begin(), pixel.end(), pixmap->samples + i * pixmap->n);
        image = fz_new_image_from_pixmap(ctx, pixmap, nullptr);
        fz_drop_pixmap(ctx, pixmap);
    });
    return image;
}

// Asks for BGR every time, but only the RGB image changes its channel order; grey and CMYK stay in
// their own colour space with their bytes untouched.
TEST(RenderImageCache, RgbImagesAreKeptInTheOrderTheyAreDrawnOn) {
    fz_context* ctx = pdsdk::Ctx();
    struct Case {
        const char* name;
        fz_colorspace* colours;
        std::vector<uint8_t> pixel;
        fz_colorspace* kept;
        std::vector<uint8_t> keptPixel;
    };
    const Case cases[] = {
        {"rgb", fz_device_rgb(ctx), {10, 20, 30}, fz_device_bgr(ctx), {30, 20, 10}},
        {"grey", fz_device_gray(ctx), {77}, fz_device_gray(ctx), {77}},
        {"cmyk", fz_device_cmyk(ctx), {0, 0, 0, 255}, fz_device_cmyk(ctx), {0, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fz_image* image = SolidImage(ctx, c.colours, c.pixel);
        ASSERT_NE(image, nullptr);
        PageRenderCache cache;
        fz_pixmap* first = nullptr;
        fz_pixmap* again = nullptr;
        pdsdk::TryMu(ctx, [&] {
            first = cache.GetCachedBitmap(ctx, image, 0, fz_device_bgr(ctx));
            again = cache.GetCachedBitmap(ctx, image, 0, fz_device_bgr(ctx));
        });
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first, again);  // converted once, when decoded
        // Comparing pointers is enough, because a context hands out the same device colour space
        // object on each call.
        EXPECT_EQ(first->colorspace, c.kept);
        EXPECT_EQ(std::vector<uint8_t>(first->samples, first->samples + c.keptPixel.size()), c.keptPixel);
        fz_drop_pixmap(ctx, first);
        fz_drop_pixmap(ctx, again);
        fz_drop_image(ctx, image);
    }
}

// Every image gets its own entry of equal size, so the number of survivors follows from the byte
// budget and their identity from the order of the lookups.
TEST(RenderImageCache, TrimKeepsTheNewestWithinTheBudget) {
    fz_context* ctx = pdsdk::Ctx();
    PageRenderCache cache;
    std::vector<fz_image*> images;
    for (int i = 0; i < 20; ++i) {
        images.push_back(JpegImage(ctx, 64, 64, static_cast<uint8_t>(i * 10)));
        // The caller's reference goes at once; the cache's own reference keeps the bitmap alive
        // and counted.
        fz_drop_pixmap(ctx, Lookup(cache, images.back(), 0));
    }
    const uint32_t each = 64 * 64 * 3;
    ASSERT_EQ(cache.CacheSize(), 20 * each);

    cache.Trim(20 * each);  // within the limit: nothing goes
    EXPECT_EQ(cache.AllEntries().size(), 20u);

    // Over the limit: down to 15 entries whatever their size, then down to the budget.
    cache.Trim(8 * each + 100);
    // The budget is 8 * 12288 + 100 = 98404 bytes. Nine entries need 110592 and do not fit, eight
    // need 98304 and do, so trimming goes on well below the 15 entries.
    EXPECT_EQ(cache.CacheSize(), 8 * each);
    // Images were looked up in index order, so the eight newest are 12 to 19.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(cache.EntriesOf(images[i]) != nullptr, i >= 12) << i;

    cache.ClearAll();
    for (fz_image* image : images)
        fz_drop_image(ctx, image);
}

std::string Deflate(const std::vector<uint8_t>& data) {
    // An upper bound for the compressed length; compress then overwrites size with the length it
    // really used.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size, data.data(), static_cast<uLong>(data.size()));
    // The unused tail must go, because PdfWithImage writes the string's length as the stream's
    // /Length.
    out.resize(size);
    return out;
}

// One page showing one image stream written with the given filter and data.
std::string PdfWithImage(const std::string& filter, const std::string& data) {
    const std::string content = "q 200 0 0 200 50 50 cm /Im0 Do Q";
    // The strings become objects 1 to 5 by position, and the references such as 5 0 R depend on
    // that order.
    return HandWrittenPdf({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Resources << /XObject << /Im0 5 0 R >> >> "
        "/Contents 4 0 R >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Type /XObject /Subtype /Image /Width 32 /Height 32 /ColorSpace /DeviceRGB /BitsPerComponent 8 "
        "/Filter " +
            filter + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream",
    });
}

TEST(RenderImageCache, RenderingFillsThePageCacheAndMarksJpegStreams) {
    const std::vector<uint8_t> jpeg = Jpeg(32, 32, 90);
    // Built from iterators, so zero bytes inside the JPEG do not end the string early.
    const std::string raw(jpeg.begin(), jpeg.end());
    // Raw samples for the case without JPEG: 32 * 32 pixels of 3 bytes, as the image dictionary
    // declares.
    std::vector<uint8_t> plain(32 * 32 * 3, 200);
    struct Case {
        const char* filter;
        std::string data;
        bool dct;
    };
    // The flag must be set for the full filter name, for its short form and for a JPEG wrapped in
    // another filter, and stay clear when Flate alone is used.
    const Case cases[] = {{"/DCTDecode", raw, true},
                          {"/DCT", raw, true},
                          {"[/FlateDecode /DCTDecode]", Deflate(jpeg), true},
                          {"/FlateDecode", Deflate(plain), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        const std::filesystem::path file = pelcaro_test::NewTempFolder("cache") / "image.pdf";
        pelcaro_test::WriteFile(file, PdfWithImage(c.filter, c.data));
        DocumentPtr document = OpenDocument(file);
        ASSERT_TRUE(document);
        Owned<IPDF_Page> page(document->LoadPage(0));
        // Bitmap and context are new on each call, so only the page can carry decoded images from
        // one rendering to the next.
        const auto render = [&] {
            const PagePlacement at = PlaceLikeMutool(page.get(), 72);
            Owned<IPDF_DIBitmap> bitmap(PDSDK_NewDIBitmap(kBitmapRgb, at.width, at.height));
            Owned<IPDF_RenderContext> context(PDSDK_NewRenderContext());
            context->AddPageLayer(page.get(), at.matrix.get());
            context->RenderToBitmap(bitmap.get(), at.matrix.get(), RenderOptionRecord{0, 0xFFFFFF, 0, 1});
        };
        render();
        // This refers to the page's own cache and not to a copy, so it also shows what the second
        // rendering does.
        const PageRenderCache& cache = *dynamic_cast<PageImpl*>(page.get())->RenderState().ImageCache();
        const std::vector<ImageCacheEntry> entries = cache.AllEntries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].dct, c.dct);
        EXPECT_EQ(entries[0].imageWidth, 32);
        const uint32_t size = cache.CacheSize();
        render();
        // An unchanged entry count and byte size show that the second rendering stored nothing
        // more.
        EXPECT_EQ(cache.AllEntries().size(), 1u);
        EXPECT_EQ(cache.CacheSize(), size);
    }
}

}  // namespace
