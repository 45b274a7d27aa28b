// The render context: its layer list is used up by a render, the page it was last given
// supplies the annotations, colour modes translate what the page draws, and a transparent
// target keeps its transparency where the page draws nothing.
#include <gtest/gtest.h>

#include "IPDF_PageObject.h"
#include "IPDF_RenderContext.h"
#include "pdsdk.h"
#include "render_support.h"
#include "support/pdf_builder.h"
#include "support/test_env.h"

namespace {

using namespace render_test;

// Renders small pages through a render context and checks single pixels against exact colours. The
// usual path is to open a PDF, place its page at 72 dpi, where one point is one pixel, add a layer
// and call Render, which draws on a new bitmap and returns it. Rendered::At then reads a pixel as
// 0xAARRGGBB, with y counted from the top while PDF coordinates count from the bottom. The points
// lie well inside or outside the painted shapes, so smoothed edges do not affect the results.
constexpr RenderOptionRecord kNormal{kRenderColorNormal, 0xFFFFFF, 0, kRenderClearType};

// A 200 x 200 page: a red square (50-150) under a black bar (50-150, 160-180).
std::filesystem::path SquarePage() {
    pelcaro_test::TestPage page;
    page.width = 200;
    page.height = 200;
    // The bar covers y 20 to 40 from the bottom of the page, which is rows 200 - 40 = 160 to 200 -
    // 20 = 180 on the bitmap.
    page.extraContent = "1 0 0 rg 50 50 100 100 re f 0 g 50 20 100 20 re f\n";
    return pelcaro_test::PdfBuilder().AddPage(page).WriteTo(pelcaro_test::NewTempFolder("context") / "square.pdf");
}

struct Rendered {
    Owned<IPDF_DIBitmap> bitmap;
    // Pixels are stored as blue, green, red and, with 32 bits, alpha. For 24 bits the alpha is
    // filled in as 0xFF, so the same constants serve both formats: the bytes 0, 0, 255 read as
    // 0xFFFF0000. The caller must keep x and y inside the bitmap.
    uint32_t At(int x, int y) const {
        const int bytes = bitmap->GetBpp() / 8;
        const uint8_t* p = bitmap->GetBuffer() + static_cast<size_t>(y) * bitmap->GetPitch() + x * bytes;
        return (bytes == 4 ? static_cast<uint32_t>(p[3]) << 24 : 0xFF000000u) | p[2] << 16 | p[1] << 8 | p[0];
    }
};

// Makes a new bitmap on every call, so nothing from an earlier render shows through. The context
// must have received its layers beforehand, or the background comes back unchanged.
Rendered Render(IPDF_RenderContext* context, const PagePlacement& at, const RenderOptionRecord& options,
                int type = kBitmapRgb, uint32_t background = 0xFFFFFFFF) {
    Rendered r{Owned<IPDF_DIBitmap>(PDSDK_NewDIBitmap(type, at.width, at.height))};
    r.bitmap->Clear(background);
    context->RenderToBitmap(r.bitmap.get(), at.matrix.get(), options);
    return r;
}

TEST(RenderContext, ARenderUsesUpTheLayers) {
    DocumentPtr document = OpenDocument(SquarePage());
    Owned<IPDF_Page> page(document->LoadPage(0));
    const PagePlacement at = PlaceLikeMutool(page.get(), 72);
    Owned<IPDF_RenderContext> context(PDSDK_NewRenderContext());
    context->AddPageLayer(page.get(), at.matrix.get());
    EXPECT_EQ(Render(context.get(), at, kNormal).At(100, 100), 0xFFFF0000u);
    EXPECT_EQ(Render(context.get(), at, kNormal).At(100, 100), 0xFFFFFFFFu);  // no layer: nothing drawn
}

TEST(RenderContext, ColourModesTranslateWhatThePageDraws) {
    DocumentPtr document = OpenDocument(SquarePage());
    Owned<IPDF_Page> page(document->LoadPage(0));
    const PagePlacement at = PlaceLikeMutool(page.get(), 72);
    struct Case {
        const char* name;
        RenderOptionRecord options;
        // Expected pixels in the square, in the bar and on bare paper. Red has a luminance of
        // 0.299 * 255, about 76 or 0x4C, which is the grey value. With two colours the same 76 is
        // a position between blue (0, 0, 255) and yellow (255, 255, 0): red and green become 76
        // and blue 255 - 76 = 179, or 0xB3. Black turns into the pure foreground.
        uint32_t red, black, paper;
    };
    // Colour references are 0x00BBGGRR: background yellow, foreground blue.
    const Case cases[] = {
        {"normal", kNormal, 0xFFFF0000, 0xFF000000, 0xFFFFFFFF},
        {"grey", {kRenderColorGray, 0x00FFFF, 0, 1}, 0xFF4C4C4C, 0xFF000000, 0xFFFFFFFF},
        {"two colours", {kRenderColorTwoColor, 0x00FFFF, 0xFF0000, 1}, 0xFF4C4CB3, 0xFF0000FF, 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        Owned<IPDF_RenderContext> context(PDSDK_NewRenderContext());
        context->AddPageLayer(page.get(), at.matrix.get());
        const Rendered r = Render(context.get(), at, c.options);
        EXPECT_EQ(r.At(100, 100), c.red) << c.name;
        // Row 170 is the middle of the bar.
        EXPECT_EQ(r.At(100, 170), c.black) << c.name;
        EXPECT_EQ(r.At(10, 10), c.paper) << c.name;  // the target's own background is left alone
    }
}

TEST(RenderContext, TransparentTargetStaysTransparentWhereNothingIsDrawn) {
    DocumentPtr document = OpenDocument(SquarePage());
    Owned<IPDF_Page> page(document->LoadPage(0));
    const PagePlacement at = PlaceLikeMutool(page.get(), 72);
    Owned<IPDF_RenderContext> context(PDSDK_NewRenderContext());
    context->AddPageLayer(page.get(), at.matrix.get());
    // Starts from zero in all four channels, so any alpha found later was put there by the
    // rendering.
    const Rendered r = Render(context.get(), at, kNormal, kBitmapArgb, 0);
    EXPECT_EQ(r.At(100, 100), 0xFFFF0000u);
    // Only alpha is compared, as the colour of a fully transparent pixel has no visible meaning.
    EXPECT_EQ(r.At(10, 10) >> 24, 0u);
}

TEST(RenderContext, AnnotationsComeFromTheLastPageGiven) {
    PELCARO_REQUIRE_CORPUS();
    DocumentPtr squares = OpenDocument(SquarePage());
    Owned<IPDF_Page> square(squares->LoadPage(0));
    DocumentPtr annotated = OpenDocument(pelcaro_test::CorpusDir() / "024-annotations/annotated_pdf.pdf");
    ASSERT_TRUE(annotated);
    Owned<IPDF_Page> notes(annotated->LoadPage(0));
    // The annotated page sets the placement for both renders, so the two bitmaps have the same
    // size and can be compared pixel by pixel.
    const PagePlacement at = PlaceLikeMutool(notes.get(), 72);

    // The baseline: the square page alone, drawn with the other page's placement.
    Owned<IPDF_RenderContext> alone(PDSDK_NewRenderContext());
    alone->AddPageLayer(square.get(), at.matrix.get());
    const Rendered squareOnly = Render(alone.get(), at, kNormal);

    Owned<IPDF_RenderContext> both(PDSDK_NewRenderContext());
    both->AddPageLayer(square.get(), at.matrix.get());
    both->AddPageLayer(notes.get(), at.matrix.get());  // no second layer, but its annotations
    const Rendered withNotes = Render(both.get(), at, kNormal);

    // The square page has no annotations: whatever is added comes from the other page.
    int fromNotes = 0, fromSquare = 0;
    for (int y = 0; y < at.height; ++y)
        for (int x = 0; x < at.width; ++x) {
            const bool changed = withNotes.At(x, y) != squareOnly.At(x, y);
            fromNotes += changed;
            // Counts painted pixels of the square that are the same in both renders. They prove
            // that the first page's layer is still drawn after the second page was given.
            fromSquare += squareOnly.At(x, y) != 0xFFFFFFFFu && withNotes.At(x, y) == squareOnly.At(x, y);
        }
    EXPECT_GT(fromNotes, 0);
    EXPECT_GT(fromSquare, 0);
}

TEST(RenderContext, AFormLayerDrawsTheFormClippedToItsBox) {
    // A form placed by its /Matrix at (50, 50); it paints more than its 100 x 100 box.
    const std::string form = "0 0 1 rg -20 -20 200 200 re f";
    const std::string content = "/Fm0 Do";
    const std::filesystem::path file = pelcaro_test::NewTempFolder("context") / "form.pdf";
    pelcaro_test::WriteFile(
        file, HandWrittenPdf({
                  "<< /Type /Catalog /Pages 2 0 R >>",
                  "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                  "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Resources << /XObject << /Fm0 5 0 R >> >> "
                  "/Contents 4 0 R >>",
                  "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
                  "<< /Type /XObject /Subtype /Form /BBox [0 0 100 100] /Matrix [1 0 0 1 50 50] /Length " +
                      std::to_string(form.size()) + " >>\nstream\n" + form + "\nendstream",
              }));
    DocumentPtr document = OpenDocument(file);
    ASSERT_TRUE(document);
    Owned<IPDF_Page> page(document->LoadPage(0));
    // The page's objects are available only after parsing, so this has to come before they are
    // counted and fetched.
    page->ParseContent();
    ASSERT_EQ(page->CountObjects(), 1);
    IPDF_FormObject* formObject = page->GetObject(0)->AsFormObject();
    ASSERT_NE(formObject, nullptr);

    const PagePlacement at = PlaceLikeMutool(page.get(), 72);
    Owned<IPDF_RenderContext> context(PDSDK_NewRenderContext());
    // Only the form is added, not the page. The matrix passed is the page's placement; the form's
    // own /Matrix still applies and moves its box from 0-100 to 50-150.
    context->AddFormLayer(formObject, at.matrix.get());
    const Rendered r = Render(context.get(), at, kNormal);
    // Page point (x, y) is pixel (x, 300 - y).
    EXPECT_EQ(r.At(100, 200), 0xFF0000FFu);  // inside the placed box
    // Page point (55, 55), just 5 points inside the lower left corner of the placed box.
    EXPECT_EQ(r.At(55, 245), 0xFF0000FFu);
    EXPECT_EQ(r.At(40, 200), 0xFFFFFFFFu);  // painted outside the box: clipped
    // The fill reaches from 50 - 20 = 30 to 30 + 200 = 230 on the page, so x = 40 and x = 160
    // would both be blue if the box did not clip.
    EXPECT_EQ(r.At(160, 200), 0xFFFFFFFFu);
}

}  // namespace
