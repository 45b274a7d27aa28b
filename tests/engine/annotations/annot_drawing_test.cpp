// Drawing one annotation into a render context, and the appearance of annotations the
// engine has no builder for: written back as read, looking the same.
#include <gtest/gtest.h>

#include "IPDF_Matrix.h"
#include "IPDF_RenderContext.h"
#include "annot_fixture.h"
#include "pdsdk.h"
#include "support/raw_pdf.h"

namespace {

using namespace annot_test;

// The green channel at (x, y) of a page rendered at 72 dpi, in page units.
int GreenAt(const render_test::RgbImage& image, int x, int y) {
    return image.rgb[(static_cast<size_t>(image.height - y) * image.width + x) * 3 + 1];
}

std::string FormAt(const std::string& content, const std::string& extra = "") {
    return pelcaro_test::RawStream(content, "/Type /XObject /Subtype /Form /BBox [0 0 10 10]" + extra);
}

TEST(AnnotDrawing, AContextDrawsTheAnnotationsAddedToIt) {
    DocumentPtr document =
        OpenPdf(PageWithAnnots({"<< /Type /Annot /Subtype /Square /Rect [100 100 200 200] /AP << /N 6 0 R >> >>",
                                "<< /Type /Annot /Subtype /Screen /Rect [0 0 50 50] >>"},
                               "context.pdf", {FormAt("1 0 0 rg 0 0 5 5 re f\n")}));
    Owned<IPDF_Page> page(document->LoadPage(0));
    IPDF_AnnotList* list = page->GetAnnotList();
    const render_test::PagePlacement at = render_test::PlaceLikeMutool(page.get(), 72);
    Owned<IPDF_RenderContext> context(PDSDK_NewRenderContext());
    EXPECT_EQ(list->GetAnnot(1)->DrawToContext(page.get(), context.get(), at.matrix.get(), 0), 0);
    EXPECT_EQ(list->GetAnnot(0)->DrawToContext(page.get(), context.get(), at.matrix.get(), 0), 1);
    Owned<IPDF_DIBitmap> bitmap(PDSDK_NewDIBitmap(kBitmapRgb, at.width, at.height));
    bitmap->Clear(0xFFFFFFFF);
    context->RenderToBitmap(bitmap.get(), at.matrix.get(), RenderOptionRecord{kRenderColorNormal, 0xFFFFFF, 0, 1});
    const render_test::RgbImage image = render_test::FromBitmap(*bitmap);
    EXPECT_EQ(GreenAt(image, 125, 125), 0);  // the lower left quarter of /Rect
    EXPECT_EQ(GreenAt(image, 175, 175), 255);
}

// An annotation without a builder of its own (a Screen) gets its appearance written by the
// engine's content writer; it draws as before. One the engine cannot read in full stays.
TEST(AnnotDrawing, TheBaseAppearanceIsWrittenBackAsRead) {
    struct Case {
        const char* name;
        std::string content;
        bool rewritten;
    } cases[] = {
        {"shapes and text",
         "q 0 0 1 rg 0 0 5 5 re f Q BT /F1 3 Tf 1 0 0 rg 1 6 Td (Hi) Tj ET 0 1 0 RG 0.5 w 6 1 m 9 4 l S\n", true},
        {"unreadable", "0 0 1 rg 0 0 5 5 re f BT /F1 3 Tf (Hi", false},
    };
    for (const Case& c : cases) {
        DocumentPtr document = OpenPdf(
            PageWithAnnots({"<< /Type /Annot /Subtype /Screen /Rect [20 20 220 220] /AP << /N 5 0 R >> >>"}, "base.pdf",
                           {FormAt(c.content,
                                   " /Matrix [2 0 0 2 0 0] /Resources << /Font << /F1 << /Type /Font"
                                   " /Subtype /Type1 /BaseFont /Helvetica >> >> >>")}));
        Owned<IPDF_Page> page(document->LoadPage(0));
        IPDF_Annot* screen = page->GetAnnotList()->GetAnnot(0);
        const std::string before = AppearanceText(screen);
        const render_test::RgbImage drawn = RenderWithEngine(page.get(), 72);
        screen->GenerateAppearance();
        EXPECT_EQ(AppearanceText(screen) != before, c.rewritten) << c.name << "\n" << AppearanceText(screen);
        const render_test::Difference difference = render_test::Compare(drawn, RenderWithEngine(page.get(), 72));
        EXPECT_LT(difference.strongFraction, 0.0005) << c.name;
    }
}

}  // namespace
