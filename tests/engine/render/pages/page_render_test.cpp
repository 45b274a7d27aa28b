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
        // mutool draws no page of a file whose page tree is lost.
        if (file.path == pelcaro_test::CorpusDir() / pelcaro_test::kCorpusLostPageTree)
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

// A page in a transparency group of device RGB, drawn over stripes of the three primaries
// with a blend mode: the modes that mix the channels show at once when the group's channels
// are taken in the wrong order.
TEST(PageRender, PagesInAnRgbGroupMatchMutoolDrawInEveryBlendMode) {
    const char* modes[] = {"Normal", "Multiply", "Screen", "Difference", "Hue", "Saturation", "Color", "Luminosity"};
    const std::string content =
        "1 0 0 rg 0 0 70 100 re f 0 1 0 rg 70 0 70 100 re f 0 0 1 rg 140 0 60 100 re f "
        "/GS0 gs 0.9 0.6 0.1 rg 20 20 160 60 re f";
    const std::filesystem::path folder = pelcaro_test::NewTempFolder("rgb-group");
    for (const char* mode : modes) {
        SCOPED_TRACE(mode);
        const std::filesystem::path file = folder / (std::string(mode) + ".pdf");
        pelcaro_test::WriteFile(
            file, HandWrittenPdf({
                      "<< /Type /Catalog /Pages 2 0 R >>",
                      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R "
                      "/Group << /S /Transparency /CS /DeviceRGB /I true >> "
                      "/Resources << /ExtGState << /GS0 << /BM /" +
                          std::string(mode) + " /ca 0.8 >> >> >> >>",
                      "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
                  }));
        DocumentPtr document = OpenDocument(file);
        ASSERT_TRUE(document);
        Owned<IPDF_Page> page(document->LoadPage(0));
        ASSERT_TRUE(page);
        const RgbImage expected = MutoolDraw(file, 0, 72);
        const Difference d = Compare(expected, FromBitmap(*RenderPage(page.get(), 72)));
        EXPECT_LT(d.meanAbsolute, 0.5);
        EXPECT_LT(d.strongFraction, 0.001);
    }
}

}  // namespace
