// A page rendered through a render context equals MuPDF's own rendering of it.
#include <gtest/gtest.h>

#include "IPDF_Matrix.h"
#include "IPDF_RenderContext.h"
#include "pdsdk.h"
#include "render_support.h"
#include "support/test_env.h"

namespace {

using namespace render_test;

constexpr RenderOptionRecord kProgramOptions{kRenderColorNormal, 0xFFFFFF, 0, kRenderClearType};

// The page at dpi on a white bitmap, placed as mutool places it.
Owned<IPDF_DIBitmap> RenderPage(IPDF_Page* page, int dpi) {
    const PagePlacement placement = PlaceLikeMutool(page, dpi);
    Owned<IPDF_DIBitmap> bitmap(PDSDK_NewDIBitmap(kBitmapRgb, placement.width, placement.height));
    bitmap->Clear(0xFFFFFFFF);
    Owned<IPDF_RenderContext> context(PDSDK_NewRenderContext());
    context->AddPageLayer(page, placement.matrix.get());
    context->RenderToBitmap(bitmap.get(), placement.matrix.get(), kProgramOptions);
    return bitmap;
}

// 024's annotations come without appearances: the engine draws them with its own builders
// where MuPDF synthesises its own (the annotation tests compare those with Poppler).
constexpr const char* kOwnAppearances = "024-annotations";

TEST(PageRender, EveryCorpusPageMatchesMutoolDraw) {
    PELCARO_REQUIRE_CORPUS();
    constexpr int kDpi = 72;
    for (const CorpusFile& file : CorpusFiles()) {
        if (file.path.parent_path().filename() == kOwnAppearances)
            continue;
        DocumentPtr document = OpenDocument(file.path, file.password);
        ASSERT_TRUE(document) << file.path;
        for (int index = 0; index < document->GetPageCount(); ++index) {
            Owned<IPDF_Page> page(document->LoadPage(index));
            ASSERT_TRUE(page) << file.path << " page " << index;
            const RgbImage expected = MutoolDraw(file.path, index, kDpi, file.password);
            const RgbImage actual = FromBitmap(*RenderPage(page.get(), kDpi));
            const Difference d = Compare(expected, actual);
            EXPECT_LT(d.meanAbsolute, 0.5) << file.path << " page " << index;
            EXPECT_LT(d.strongFraction, 0.001) << file.path << " page " << index;
        }
    }
}

}  // namespace
