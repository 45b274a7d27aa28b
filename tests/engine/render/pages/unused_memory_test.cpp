// What an idle program gives back: everything the engine keeps only for reuse once a page is
// closed, the glyphs it rasterised to draw the page among it.
#include <gtest/gtest.h>

#include "IPDF_Matrix.h"
#include "IPDF_RenderContext.h"
#include "pdsdk.h"
#include "pdsdk_memory.h"
#include "render_support.h"
#include "support/test_env.h"

namespace {

using namespace render_test;

TEST(UnusedMemory, GivingItBackLeavesAboutWhatTheOpenDocumentHeldBeforeDrawing) {
    const DocumentPtr document = OpenDocument(pelcaro_test::TestDataDir() / "pdflatex-outline.pdf");
    ASSERT_TRUE(document);
    PDSDK_ReleaseUnusedMemory();
    const int64_t opened = PDSDK_GetMemoryInUse();
    for (int index = 0; index < document->GetPageCount(); ++index) {
        Owned<IPDF_Page> page(document->LoadPage(index));
        ASSERT_TRUE(page);
        for (const int dpi : {72, 96, 150, 200}) {
            const PagePlacement placement = PlaceLikeMutool(page.get(), dpi);
            Owned<IPDF_DIBitmap> bitmap(PDSDK_NewDIBitmap(kBitmapRgb, placement.width, placement.height));
            bitmap->Clear(0xFFFFFFFF);
            Owned<IPDF_RenderContext> context(PDSDK_NewRenderContext());
            context->AddPageLayer(page.get(), placement.matrix.get());
            context->RenderToBitmap(bitmap.get(), placement.matrix.get(), RenderOptionRecord{});
        }
    }
    const int64_t drawn = PDSDK_GetMemoryInUse();
    PDSDK_ReleaseUnusedMemory();
    const int64_t released = PDSDK_GetMemoryInUse();
    ASSERT_GT(drawn, opened);
    // Drawing took about 470 kB here, nearly all of it glyphs; about 35 kB stay.
    EXPECT_LT(released - opened, (drawn - opened) / 4);
}

}  // namespace
