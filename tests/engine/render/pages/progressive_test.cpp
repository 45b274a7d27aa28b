// The progressive renderer: paused after every step it produces the one-shot picture;
// stopped part way it leaves nothing behind and starts over cleanly; its status rules.
#include <gtest/gtest.h>

#include <cstring>

#include "IPDF_Progress.h"
#include "IPDF_RenderContext.h"
#include "pdsdk.h"
#include "render_support.h"
#include "support/pdf_builder.h"
#include "support/test_env.h"

namespace {

using namespace render_test;

// Draws a page both in one call and step by step onto equal white bitmaps, and compares the
// buffers byte for byte. Prepare sets up the bitmap, device, context and renderer; a start call
// then draws until the pause handler asks for a break, and Continue must be called as long as the
// status is kRenderToBeContinued. The other tests stop a rendering half way, release its parts
// while it is paused, or start it under conditions that must fail. Stop is what brings a renderer
// back to kRenderReady.
constexpr RenderOptionRecord kProgramOptions{kRenderColorNormal, 0xFFFFFF, 0, kRenderClearType};
// A resolution at which a page is drawn in several bands (a page at 150 dpi is one).
constexpr int kBandedDpi = 300;

// A non-zero answer asks the renderer to return to its caller. The count lets a test prove that
// the picture really was drawn in more than one step.
class PauseEveryStep : public IPDF_PauseHandler {
public:
    int ShouldPause() override {
        ++asked;
        return 1;
    }
    int asked = 0;
};

// With this handler a start call runs through to the end, so its final status can be read right
// after it.
class NeverPause : public IPDF_PauseHandler {
public:
    int ShouldPause() override { return 0; }
};

// Fills with opaque white, alpha included. Both renderings must begin from the same fill, since
// transparent content blends with whatever lies beneath it.
Owned<IPDF_DIBitmap> WhiteBitmap(int type, int width, int height) {
    Owned<IPDF_DIBitmap> bitmap(PDSDK_NewDIBitmap(type, width, height));
    bitmap->Clear(0xFFFFFFFF);
    return bitmap;
}

// Height and pitch are compared first, so both buffers have the same length before memcmp reads
// them. Width and format are not compared: callers pass bitmaps made with the same size and type.
bool SamePixels(const IPDF_DIBitmap& a, const IPDF_DIBitmap& b) {
    return a.GetHeight() == b.GetHeight() && a.GetPitch() == b.GetPitch() &&
           std::memcmp(a.GetBuffer(), b.GetBuffer(), static_cast<size_t>(a.GetPitch()) * a.GetHeight()) == 0;
}

// The page's layers through a render context in one call (the pages used have no annotations).
Owned<IPDF_DIBitmap> OneShot(IPDF_Page* page, const PagePlacement& at, int type) {
    Owned<IPDF_DIBitmap> bitmap = WhiteBitmap(type, at.width, at.height);
    Owned<IPDF_RenderContext> context(PDSDK_NewRenderContext());
    context->AddPageLayer(page, at.matrix.get());
    context->RenderToBitmap(bitmap.get(), at.matrix.get(), kProgramOptions);
    return bitmap;
}

// Members are destroyed in reverse order, so the renderer goes first and the bitmap last, after
// the device that is attached to it.
struct Progressive {
    Owned<IPDF_DIBitmap> bitmap;
    Owned<IPDF_FxgeDevice> device;
    Owned<IPDF_RenderContext> context;
    Owned<IPDF_ProgressiveRenderer> renderer;
};

// Only sets things up; nothing is drawn until the test starts the renderer. The page and the
// placement stay with the caller.
Progressive Prepare(IPDF_Page* page, const PagePlacement& at, int type) {
    Progressive p;
    p.bitmap = WhiteBitmap(type, at.width, at.height);
    p.device.reset(PDSDK_CreateFxgeDevice());
    p.device->AttachBitmap(p.bitmap.get());
    p.context.reset(PDSDK_NewRenderContext());
    p.context->AddPageLayer(page, at.matrix.get());
    p.renderer.reset(PDSDK_NewProgressiveRenderer());
    return p;
}

// Ends on any status other than kRenderToBeContinued, a failure included, so callers must still
// check for kRenderDone.
void RunToEnd(Progressive& p, IPDF_PauseHandler* pause) {
    while (p.renderer->GetStatus() == kRenderToBeContinued)
        p.renderer->Continue(pause);
}

// Pages with images, shadings, a transparent image and a rotated page: drawn band by band,
// anything blended twice or cut at a band edge would show.
struct Sample {
    std::string name;
    std::filesystem::path file;
    // Counted from zero, as LoadPage expects: 14 is the fifteenth page.
    int page;
};

// The two built pages always come first, whether or not there is a corpus. Tests that take front()
// rely on this to run without one.
std::vector<Sample> Samples() {
    std::vector<Sample> samples;
    pelcaro_test::TestPage page;
    page.images.push_back({50, 300, 400, 300, 8, 8, 0x2060C0, 128});
    page.images.push_back({100, 100, 300, 500, 4, 4, 0xE04010, 200});
    page.texts.push_back({60, 700, 40, "Bands and steps"});
    // A filled triangle whose long edge climbs from (20, 20) to (590, 770), so it crosses band
    // edges at a slant, where a gap or an overlap would be visible.
    page.extraContent = "0.2 0.7 0.3 rg 20 20 m 590 770 l 580 20 l f\n";
    const std::filesystem::path built = pelcaro_test::NewTempFolder("progressive") / "sample.pdf";
    // Copied once the page is complete, so both pages have the same content and differ only in
    // rotation.
    pelcaro_test::TestPage rotated = page;
    rotated.rotate = 90;
    pelcaro_test::PdfBuilder().AddPage(page).AddPage(rotated).WriteTo(built);
    samples.push_back({"transparent image", built, 0});
    samples.push_back({"rotated page", built, 1});
    const std::filesystem::path corpus = pelcaro_test::CorpusDir();
    if (!corpus.empty()) {
        samples.push_back({"photo", corpus / "003-pdflatex-image/pdflatex-image.pdf", 0});
        samples.push_back({"cmyk image", corpus / "023-cmyk-image/cmyk-image.pdf", 0});
        samples.push_back({"figures", corpus / "009-pdflatex-geotopo/GeoTopo-komprimiert.pdf", 14});
    }
    return samples;
}

TEST(ProgressiveRender, PausedAfterEveryStepEqualsOneShot) {
    for (const Sample& sample : Samples()) {
        SCOPED_TRACE(sample.name);
        DocumentPtr document = OpenDocument(sample.file);
        ASSERT_TRUE(document);
        Owned<IPDF_Page> page(document->LoadPage(sample.page));
        // The target with alpha is checked too, because SamePixels then also compares the alpha
        // bytes.
        for (int type : {kBitmapRgb, kBitmapArgb}) {
            const PagePlacement at = PlaceLikeMutool(page.get(), kBandedDpi);
            const Owned<IPDF_DIBitmap> expected = OneShot(page.get(), at, type);
            Progressive p = Prepare(page.get(), at, type);
            PauseEveryStep pause;
            p.renderer->StartOnBitmap(p.context.get(), p.device.get(), kProgramOptions, &pause, 0);
            // The handler pauses at the first chance, so a single call must not finish the page at
            // this resolution.
            EXPECT_EQ(p.renderer->GetStatus(), kRenderToBeContinued);
            RunToEnd(p, &pause);
            EXPECT_EQ(p.renderer->GetStatus(), kRenderDone);
            // Without this check, a renderer that drew everything at once would pass the
            // comparison unnoticed.
            EXPECT_GT(pause.asked, 1);
            EXPECT_TRUE(SamePixels(*p.bitmap, *expected)) << "bitmap type " << type;
        }
    }
}

TEST(ProgressiveRender, StopPartWayThenStartAgainRendersFromTheStart) {
    for (const Sample& sample : Samples()) {
        SCOPED_TRACE(sample.name);
        DocumentPtr document = OpenDocument(sample.file);
        ASSERT_TRUE(document);
        Owned<IPDF_Page> page(document->LoadPage(sample.page));
        const PagePlacement at = PlaceLikeMutool(page.get(), kBandedDpi);
        const Owned<IPDF_DIBitmap> expected = OneShot(page.get(), at, kBitmapRgb);
        Progressive p = Prepare(page.get(), at, kBitmapRgb);
        PauseEveryStep pause;
        p.renderer->Start(p.context.get(), p.device.get(), kProgramOptions, &pause, 0);
        // One more step, so Stop comes after Continue has been used and not just after the start.
        p.renderer->Continue(&pause);
        ASSERT_EQ(p.renderer->GetStatus(), kRenderToBeContinued);
        p.renderer->Stop();
        EXPECT_EQ(p.renderer->GetStatus(), kRenderReady);

        // Bands drawn before Stop may still be on the bitmap, and transparent content would blend
        // with them a second time.
        p.bitmap->Clear(0xFFFFFFFF);
        NeverPause never;
        // The same context is used without adding the layer again: a stopped rendering must leave
        // the layer list in place, unlike a completed RenderToBitmap.
        p.renderer->Start(p.context.get(), p.device.get(), kProgramOptions, &never, 0);
        EXPECT_EQ(p.renderer->GetStatus(), kRenderDone);
        EXPECT_TRUE(SamePixels(*p.bitmap, *expected));
    }
}

TEST(ProgressiveRender, ReleasedWhilePausedLeavesNothingBehind) {
    // Run under AddressSanitizer: the renderer, context, device and page go while a
    // rendering is half done.
    const Sample sample = Samples().front();
    DocumentPtr document = OpenDocument(sample.file);
    Owned<IPDF_Page> page(document->LoadPage(sample.page));
    const PagePlacement at = PlaceLikeMutool(page.get(), kBandedDpi);
    Progressive p = Prepare(page.get(), at, kBitmapArgb);
    PauseEveryStep pause;
    p.renderer->StartOnBitmap(p.context.get(), p.device.get(), kProgramOptions, &pause, 0);
    EXPECT_EQ(p.renderer->GetStatus(), kRenderToBeContinued);
    // The paused renderer must be able to go on without the caller's context, which the next
    // Continue checks.
    p.context.reset();
    p.renderer->Continue(&pause);
    EXPECT_EQ(p.renderer->GetStatus(), kRenderToBeContinued);
    // The renderer is released before the device and the page it was drawing with; the bitmap
    // follows at the end of the scope.
    p.renderer.reset();
    p.device.reset();
    page.reset();
}

TEST(ProgressiveRender, StatusRules) {
    // Taken as a copy, because the vector returned by Samples() is gone once this statement ends.
    const Sample sample = Samples().front();
    DocumentPtr document = OpenDocument(sample.file);
    Owned<IPDF_Page> page(document->LoadPage(sample.page));
    // Only the status is checked here, not pixels, so a small picture will do.
    const PagePlacement at = PlaceLikeMutool(page.get(), 36);
    NeverPause never;
    PauseEveryStep pause;

    Owned<IPDF_ProgressiveRenderer> fresh(PDSDK_NewProgressiveRenderer());
    EXPECT_EQ(fresh->GetStatus(), kRenderReady);

    struct Case {
        const char* name;
        bool withLayer;
        bool withDevice;
        bool busy;
        int expected;
    };
    for (const Case& c :
         {Case{"no layer", false, true, false, kRenderFailed}, Case{"no device", true, false, false, kRenderFailed},
          Case{"busy", true, true, true, kRenderFailed}, Case{"ready", true, true, false, kRenderDone}}) {
        // Everything is new for each case, since a renderer keeps its failed or finished status
        // until Stop.
        Progressive p = Prepare(page.get(), at, kBitmapRgb);
        Owned<IPDF_RenderContext> empty(PDSDK_NewRenderContext());
        // A valid device without a bitmap: the failure comes from having nothing to draw on, not
        // from a null pointer.
        Owned<IPDF_FxgeDevice> unattached(PDSDK_CreateFxgeDevice());
        // The renderer has already been started with a pausing handler, and the second start below
        // must be refused.
        if (c.busy)
            p.renderer->Start(p.context.get(), p.device.get(), kProgramOptions, &pause, 0);
        p.renderer->Start(c.withLayer ? p.context.get() : empty.get(),
                          c.withDevice ? static_cast<IPDF_Device*>(p.device.get()) : unattached.get(), kProgramOptions,
                          &never, 0);
        EXPECT_EQ(p.renderer->GetStatus(), c.expected) << c.name;
    }

    // A finished renderer starts again only after Stop.
    Progressive p = Prepare(page.get(), at, kBitmapRgb);
    p.renderer->Start(p.context.get(), p.device.get(), kProgramOptions, &never, 0);
    ASSERT_EQ(p.renderer->GetStatus(), kRenderDone);
    // The refused start also replaces the kRenderDone status with kRenderFailed, and Stop clears
    // that as well.
    p.renderer->Start(p.context.get(), p.device.get(), kProgramOptions, &never, 0);
    EXPECT_EQ(p.renderer->GetStatus(), kRenderFailed);
    p.renderer->Stop();
    p.renderer->Start(p.context.get(), p.device.get(), kProgramOptions, &never, 0);
    EXPECT_EQ(p.renderer->GetStatus(), kRenderDone);
}

}  // namespace
