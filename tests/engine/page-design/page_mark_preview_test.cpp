// Previews of page marks: what the designer draws for a page must be what the same mark
// gives once applied, saved and drawn by mutool, and drawing previews must leave the
// document as it was.
#include <gtest/gtest.h>

#include <functional>
#include <regex>

#include "IPDF_Page.h"
#include "IPDF_PageDesigner.h"
#include "engine/render/pages/render_support.h"
#include "engine/page-design/mark_test_support.h"
#include "engine/save/saved_pdf.h"
#include "page-design/mark_settings.h"
#include "core/mupdf_guard.h"
#include "support/pdf_builder.h"
#include "support/test_env.h"

using namespace pelcaro_test;
using namespace render_test;
using mark_test::DesignerPtr;
using save_test::Save;

namespace {

using Configure = std::function<void(IPDF_PageDesigner&)>;

constexpr int kDpi = 72;

// Four letter-size pages with text and a picture, so that marks lie over and under content.
std::filesystem::path ContentPages() {
    PdfBuilder builder;
    for (int i = 0; i < 4; ++i) {
        TestPage page;
        for (int line = 0; line < 20; ++line)
            page.texts.push_back(
                {72, 700.0f - line * 30, 14, "Line " + std::to_string(line) + " of page " + std::to_string(i + 1)});
        page.images.push_back({300, 300, 200, 150, 8, 6, 0x2060C0, 255});
        builder.AddPage(page);
    }
    return builder.WriteTo(NewTempFolder("pages") / "pages.pdf");
}

// The page with the designer's mark as RenderPreview draws it at kDpi.
RgbImage Preview(IPDF_Document* document, IPDF_PageDesigner* designer, int index, int type) {
    IPDF_Page* page = document->LoadPage(index);
    const int width = static_cast<int>(page->GetWidth() * kDpi / 72);
    const int height = static_cast<int>(page->GetHeight() * kDpi / 72);
    IPDF_DIBitmap* bitmap = designer->RenderPreview(type, page, 0, 0, width, height, 0);
    RgbImage image;
    if (bitmap) {
        image = FromBitmap(*bitmap);
        EXPECT_EQ(bitmap->GetBuffer()[3], 255) << "drawn on opaque white";
    }
    page->Release();
    return image;
}

// The page of a copy of the file with the mark applied as the document view applies it,
// saved and drawn by mutool.
RgbImage Applied(const std::filesystem::path& file, int index, int type, const Configure& configure) {
    DocumentPtr document = OpenDocument(file);
    DesignerPtr designer(document->CreatePageDesigner());
    configure(*designer);
    IPDF_Page* page = document->LoadPage(index);
    page->ParseContent();
    designer->RemoveFromPage(page, type);
    EXPECT_EQ(designer->AddToPage(page, index, type), 1);
    page->GenerateContent();
    page->Release();
    const std::filesystem::path saved = NewTempFolder("applied") / "applied.pdf";
    EXPECT_EQ(Save(document.get(), saved), 1);
    return MutoolDraw(saved, index, kDpi);
}

// The file's bytes with the part of its /ID that every save makes anew taken out.
std::string WithoutSaveId(const std::string& bytes) {
    return std::regex_replace(bytes, std::regex("(/ID *\\[ *<[0-9A-Fa-f]*> *)<[0-9A-Fa-f]*>"), "$1<>");
}

struct PreviewCase {
    const char* name;
    int type;
    int page;
    Configure configure;
    double strongFraction;  // how many pixels may differ strongly from the applied mark
};

std::vector<PreviewCase> PreviewCases(const std::filesystem::path& picture, const std::filesystem::path& pdfSource) {
    return {
        {"TextWatermark", IPDF_PageDesigner::kWatermark, 1,
         [](IPDF_PageDesigner& d) {
             d.SetColor(IPDF_PageDesigner::kWatermark, 0x0000D0);
             d.SetSource(IPDF_PageDesigner::kWatermark, IPDF_PageDesigner::kSourceText, u"DRAFT\r\nCOPY", nullptr,
                         nullptr, 0);
             d.SetScaleRotationOpacity(IPDF_PageDesigner::kWatermark, -0.6f, 35, 0.5f);
         },
         0.0005},
        {"ImageWatermarkBehind", IPDF_PageDesigner::kWatermark, 0,
         [picture](IPDF_PageDesigner& d) {
             d.SetSource(IPDF_PageDesigner::kWatermark, IPDF_PageDesigner::kSourceImage, nullptr,
                         picture.u16string().c_str(), nullptr, 0);
             d.SetScaleRotationOpacity(IPDF_PageDesigner::kWatermark, 3.0f, -20, 0.8f);
             d.SetPlacement(IPDF_PageDesigner::kWatermark, 0, 0, 5, 30, 2, 40);
         },
         0.0005},
        {"HeaderWithPageNumbers", IPDF_PageDesigner::kHeaderFooter, 2,
         [](IPDF_PageDesigner& d) {
             d.SetFont(IPDF_PageDesigner::kHeaderFooter, d.GetDocument()->AddStandardFont("Times-Bold", 0), u"Times",
                       16, 0, 0);
             d.SetHeaderTexts(IPDF_PageDesigner::kHeaderFooter, u"Quarterly report", nullptr, u"Page <<1>>");
             d.SetFooterTexts(IPDF_PageDesigner::kHeaderFooter, nullptr, u"<<1 of n>>", nullptr);
             d.SetColor(IPDF_PageDesigner::kHeaderFooter, 0x008000);
         },
         0.0005},
        {"BatesNumbers", IPDF_PageDesigner::kBates, 1,
         [](IPDF_PageDesigner& d) {
             d.SetBatesNumbering(6, 100, u"ABC-", u"-Z");
             d.SetFont(IPDF_PageDesigner::kBates, nullptr, nullptr, 24, 0, 0);
             d.SetHeaderTexts(IPDF_PageDesigner::kBates, nullptr, nullptr, u"<<Bates Number#6#100#ABC-#-Z>>");
         },
         0.0005},
        {"ColourBackground", IPDF_PageDesigner::kBackground, 0,
         [](IPDF_PageDesigner& d) {
             d.SetColor(IPDF_PageDesigner::kBackground, 0x80E0FF);
             d.SetScaleRotationOpacity(IPDF_PageDesigner::kBackground, -0.7f, 10, 0.9f);
         },
         0.0005},
        // The preview draws a PDF source page as a picture of one pixel per point.
        {"PdfPageBackground", IPDF_PageDesigner::kBackground, 3,
         [pdfSource](IPDF_PageDesigner& d) {
             d.SetSource(IPDF_PageDesigner::kBackground, IPDF_PageDesigner::kSourcePdf, nullptr,
                         pdfSource.u16string().c_str(), nullptr, 0);
             d.SetScaleRotationOpacity(IPDF_PageDesigner::kBackground, -0.5f, 0, 1.0f);
         },
         0.002},
    };
}

// A PDF source page as a picture: the chosen page, one pixel per point of its box, only
// when the file opens with the password given.
TEST(MarkSource, RenderPageDrawsTheChosenPage) {
    TestPage second;
    second.width = 595.3f;
    second.height = 841.9f;
    second.images.push_back({100, 700, 50, 50, 2, 2, 0x0000FF, 255});
    const std::filesystem::path file = NewTempFolder("source") / "source.pdf";
    PdfBuilder().AddPage(TestPage{}).AddPage(second).SetPasswords("user", "owner").WriteTo(file);

    MarkSource source;
    source.path = file.u16string();
    source.kind = MarkSource::kPdf;
    source.pageIndex = 1;
    source.password = "user";
    fz_rect box = fz_empty_rect;
    pdsdk::FzPixmapPtr page = source.RenderPage(&box);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->w, 595);
    EXPECT_EQ(page->h, 841);
    EXPECT_NEAR(box.x1 - box.x0, 595.3f, 1e-3);
    // The blue square (y up from 700 to 750) lies 92 to 142 pixels from the top; the rest is clear.
    const unsigned char* square = page->samples + 120 * page->stride + 120 * page->n;
    EXPECT_EQ(square[0], 0);
    EXPECT_EQ(square[2], 255);
    EXPECT_EQ(square[3], 255);
    EXPECT_EQ(page->samples[300 * page->stride + 300 * page->n + 3], 0);

    source.password = "wrong";
    EXPECT_FALSE(source.RenderPage(&box));
    source.password = "user";
    source.pageIndex = 2;
    EXPECT_FALSE(source.RenderPage(&box));
    source.pageIndex = 1;
    source.labelOnly = true;
    EXPECT_FALSE(source.RenderPage(&box));
}

TEST(PageMarkPreview, PreviewShowsWhatApplyingGives) {
    const std::filesystem::path file = ContentPages();
    const std::filesystem::path picture = mark_test::WritePicture();
    for (const PreviewCase& mark : PreviewCases(picture, ContentPages())) {
        SCOPED_TRACE(mark.name);
        DocumentPtr document = OpenDocument(file);
        ASSERT_TRUE(document);
        DesignerPtr designer(document->CreatePageDesigner());
        mark.configure(*designer);
        const RgbImage preview = Preview(document.get(), designer.get(), mark.page, mark.type);
        const RgbImage applied = Applied(file, mark.page, mark.type, mark.configure);
        ASSERT_GT(applied.width, 0);
        const Difference fromApplied = Compare(preview, applied);
        EXPECT_LE(fromApplied.strongFraction, mark.strongFraction);
        EXPECT_LT(fromApplied.meanAbsolute, 1.0);
        // The mark shows: the preview is not the page alone.
        EXPECT_GT(Compare(preview, MutoolDraw(file, mark.page, kDpi)).strongFraction, 0.001);
    }
}

// On a page that carries a watermark already, the preview shows the new one in its place, as
// updating the mark gives.
TEST(PageMarkPreview, PreviewReplacesThePagesOwnMark) {
    const auto watermark = [](const char16_t* text) -> Configure {
        return [text](IPDF_PageDesigner& d) {
            d.SetSource(IPDF_PageDesigner::kWatermark, IPDF_PageDesigner::kSourceText, text, nullptr, nullptr, 0);
            d.SetScaleRotationOpacity(IPDF_PageDesigner::kWatermark, -0.8f, 45, 1.0f);
        };
    };
    const std::filesystem::path marked = NewTempFolder("marked") / "marked.pdf";
    {
        DocumentPtr document = OpenDocument(ContentPages());
        DesignerPtr designer(document->CreatePageDesigner());
        watermark(u"OLD")(*designer);
        IPDF_Page* page = document->LoadPage(0);
        page->ParseContent();
        ASSERT_EQ(designer->AddToPage(page, 0, IPDF_PageDesigner::kWatermark), 1);
        page->GenerateContent();
        page->Release();
        ASSERT_EQ(Save(document.get(), marked), 1);
    }
    DocumentPtr document = OpenDocument(marked);
    DesignerPtr designer(document->CreatePageDesigner());
    watermark(u"NEW")(*designer);
    const RgbImage preview = Preview(document.get(), designer.get(), 0, IPDF_PageDesigner::kWatermark);
    EXPECT_EQ(Compare(preview, Applied(marked, 0, IPDF_PageDesigner::kWatermark, watermark(u"NEW"))).strongFraction,
              0.0);
}

TEST(PageMarkPreview, PageNumbersFollowThePreviewContext) {
    const std::filesystem::path file = NewTempFolder("blank") / "blank.pdf";
    PdfBuilder builder;
    for (int i = 0; i < 5; ++i)
        builder.AddPage(TestPage{});
    builder.WriteTo(file);
    const Configure footer = [](IPDF_PageDesigner& d) {
        d.SetFooterTexts(IPDF_PageDesigner::kHeaderFooter, nullptr, u"Page <<1 of n>>", nullptr);
    };
    const RgbImage third = Applied(file, 2, IPDF_PageDesigner::kHeaderFooter, footer);
    DocumentPtr document = OpenDocument(file);
    DesignerPtr designer(document->CreatePageDesigner());
    footer(*designer);
    // The first page shows its own number until the context names another.
    const auto firstPage = [&] { return Preview(document.get(), designer.get(), 0, IPDF_PageDesigner::kHeaderFooter); };
    EXPECT_GT(Compare(firstPage(), third).strongFraction, 0.0);
    designer->SetPreviewContext(IPDF_PageDesigner::kHeaderFooter, 2, 5);
    EXPECT_EQ(Compare(firstPage(), third).strongFraction, 0.0);
}

// A page whose link starts a chain of a hundred thousand actions: the copy a preview makes
// does not follow the chain to its end.
TEST(PageMarkPreview, LongChainsOnThePageAreCutShort) {
    constexpr int kActions = 100000;
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>",
                                        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [4 0 R] >>",
                                        "<< /Type /Annot /Subtype /Link /Rect [72 72 144 144] /A 5 0 R >>"};
    for (int i = 0; i < kActions; ++i)
        objects.push_back("<< /S /URI /URI (https://example.invalid/) /Next " + std::to_string(objects.size() + 2) +
                          " 0 R >>");
    objects.back() = "<< /S /URI /URI (https://example.invalid/) >>";
    const std::filesystem::path file = NewTempFolder("chain") / "chain.pdf";
    WriteFile(file, HandWrittenPdf(objects));
    DocumentPtr document = OpenDocument(file);
    ASSERT_TRUE(document);
    DesignerPtr designer(document->CreatePageDesigner());
    designer->SetSource(IPDF_PageDesigner::kWatermark, IPDF_PageDesigner::kSourceText, u"DRAFT", nullptr, nullptr, 0);
    EXPECT_FALSE(Preview(document.get(), designer.get(), 0, IPDF_PageDesigner::kWatermark).rgb.empty());
}

TEST(PageMarkPreview, PreviewsLeaveTheDocumentAsItWas) {
    const std::filesystem::path file = ContentPages();
    const std::filesystem::path picture = mark_test::WritePicture();
    const std::filesystem::path folder = NewTempFolder("unchanged");
    DocumentPtr document = OpenDocument(file);
    ASSERT_TRUE(document);
    const std::vector<PreviewCase> cases = PreviewCases(picture, file);
    std::vector<DesignerPtr> designers;
    for (const PreviewCase& mark : cases) {
        designers.emplace_back(document->CreatePageDesigner());
        mark.configure(*designers.back());
    }
    ASSERT_EQ(Save(document.get(), folder / "before.pdf"), 1);
    IPDF_Page* page = document->LoadPage(1);
    page->ParseContent();
    const int objects = page->CountObjects();
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_NE(designers[i]->RenderPreview(cases[i].type, page, 0, 0, 306, 396, 1), nullptr) << cases[i].name;
    EXPECT_EQ(page->CountObjects(), objects);
    page->Release();
    ASSERT_EQ(Save(document.get(), folder / "after.pdf"), 1);
    EXPECT_EQ(WithoutSaveId(ReadFile(folder / "after.pdf")), WithoutSaveId(ReadFile(folder / "before.pdf")));
}

}  // namespace
