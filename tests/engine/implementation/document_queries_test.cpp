// What the program reads beyond IPDF_Document: the Info's Keywords, and the optional-content
// groups with the visibility that pages loaded afterwards draw and extract with.
#include <gtest/gtest.h>

#include <string>

#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "IPDF_PageText.h"
#include "pdsdk.h"
#include "pdsdk_document_queries.h"
#include "support/engine_handles.h"
#include "support/pdf_builder.h"
#include "support/raw_pdf.h"
#include "support/test_env.h"

using namespace pelcaro_test;

namespace {

DocumentPtr Load(const std::string& bytes) {
    const auto path = NewTempFolder("queries") / "queries.pdf";
    WriteFile(path, bytes);
    DocumentPtr document(PDSDK_NewDocument());
    EXPECT_EQ(document->LoadFromFile(path.c_str(), 0), 0);
    return document;
}

// One page with a line of text in each of two groups, the second off by default, and a line
// in neither.
std::string TwoLayers() {
    const std::string content =
        "/OC /L1 BDC BT /F1 24 Tf 72 700 Td (first) Tj ET EMC\n"
        "/OC /L2 BDC BT /F1 24 Tf 72 650 Td (second) Tj ET EMC\n"
        "BT /F1 24 Tf 72 600 Td (always) Tj ET\n";
    return RawPdf({
        "<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [5 0 R 6 0 R] "
        "/D << /Order [5 0 R 6 0 R] /OFF [6 0 R] >> >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
        "/Resources << /Font << /F1 7 0 R >> /Properties << /L1 5 0 R /L2 6 0 R >> >> >>",
        RawStream(content),
        "<< /Type /OCG /Name (Roads) >>",
        "<< /Type /OCG /Name <FEFF005200690076006500720073> >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    });
}

// The first page's text as the engine reads it from the document in memory.
std::string EngineFirstPageText(IPDF_Document* document) {
    Released<IPDF_Page> page(document->LoadPage(0));
    page->ParseContent();
    Released<IPDF_PageText> text(page->CreatePageText());
    text->Load();
    char buffer[256] = {};
    int length = sizeof buffer;
    text->GetPageTextA(buffer, &length);
    return std::string(buffer);
}

std::string LayerName(IPDF_Document* document, int index) {
    char buffer[64] = {};
    PDSDK_GetLayerName(document, index, buffer, sizeof buffer);
    return buffer;
}

}  // namespace

TEST(DocumentQueries, KeywordsComeFromTheInfo) {
    auto with = Load(PdfBuilder().AddPages(1).SetInfo("Keywords", "maps; relief").Bytes());
    char buffer[64] = {};
    EXPECT_EQ(PDSDK_GetDocumentKeywords(with.get(), buffer, sizeof buffer), 12);
    EXPECT_STREQ(buffer, "maps; relief");
    char small[5] = {};
    EXPECT_EQ(PDSDK_GetDocumentKeywords(with.get(), small, sizeof small), 12) << "the full length";
    EXPECT_STREQ(small, "maps") << "cut to the buffer";

    auto without = Load(PdfBuilder().AddPages(1).SetInfo("Title", "plain").Bytes());
    buffer[0] = 'x';
    EXPECT_EQ(PDSDK_GetDocumentKeywords(without.get(), buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(PDSDK_GetDocumentKeywords(nullptr, nullptr, 0), 0);
}

// A file cut short has no cross-reference table at its end: the engine rebuilds one from the
// objects it finds, and says so; as it does for a file whose page tree is lost, whose pages it
// finds by their objects. Whole files, and documents made in memory, were not repaired.
TEST(DocumentQueries, AFileCutShortIsReportedRepaired) {
    const std::string whole = PdfBuilder().AddPages(10).Bytes();
    struct Case {
        const char* what;
        std::string bytes;
        int repaired;
    };
    const Case cases[] = {
        {"whole", whole, 0},
        {"its first 1500 bytes", whole.substr(0, 1500), 1},
        {"its page tree lost",
         RawPdf({"<< /Type /Catalog /Pages 2 0 R >>", "null", "<< /Type /Page /MediaBox [0 0 200 200] >>"}), 1},
    };
    for (const Case& c : cases) {
        auto document = Load(c.bytes);
        EXPECT_EQ(PDSDK_WasDocumentRepaired(document.get()), c.repaired) << c.what;
        if (c.repaired) {
            EXPECT_GT(document->GetPageCount(), 0) << c.what;
            EXPECT_LT(document->GetPageCount(), 10) << c.what << ": pages were lost";
        }
    }
    DocumentPtr made(PDSDK_NewDocument());
    ASSERT_TRUE(made->CreateNew(612, 792, 1));
    EXPECT_EQ(PDSDK_WasDocumentRepaired(made.get()), 0);
    EXPECT_EQ(PDSDK_WasDocumentRepaired(nullptr), 0);
}

TEST(DocumentQueries, LayersAreListedWithTheirDefaultVisibility) {
    auto document = Load(TwoLayers());
    ASSERT_EQ(PDSDK_CountLayers(document.get()), 2);
    EXPECT_EQ(LayerName(document.get(), 0), "Roads");
    EXPECT_EQ(LayerName(document.get(), 1), "Rivers") << "a UTF-16 name";
    EXPECT_EQ(PDSDK_IsLayerVisible(document.get(), 0), 1);
    EXPECT_EQ(PDSDK_IsLayerVisible(document.get(), 1), 0);
    EXPECT_EQ(PDSDK_IsLayerVisible(document.get(), 2), -1);
    EXPECT_EQ(LayerName(document.get(), 2), "");
    EXPECT_EQ(PDSDK_SetLayerVisible(document.get(), -1, 1), 0);

    auto plain = Load(PdfBuilder().AddPages(1).Bytes());
    EXPECT_EQ(PDSDK_CountLayers(plain.get()), 0);
}

TEST(DocumentQueries, PagesLoadedAfterAChangeFollowTheVisibility) {
    auto document = Load(TwoLayers());
    std::string text = EngineFirstPageText(document.get());
    EXPECT_NE(text.find("first"), std::string::npos) << text;
    EXPECT_EQ(text.find("second"), std::string::npos) << text;

    ASSERT_EQ(PDSDK_SetLayerVisible(document.get(), 0, 0), 1);
    ASSERT_EQ(PDSDK_SetLayerVisible(document.get(), 1, 1), 1);
    EXPECT_EQ(PDSDK_IsLayerVisible(document.get(), 0), 0);
    EXPECT_EQ(PDSDK_IsLayerVisible(document.get(), 1), 1);
    text = EngineFirstPageText(document.get());
    EXPECT_EQ(text.find("first"), std::string::npos) << text;
    EXPECT_NE(text.find("second"), std::string::npos) << text;
    EXPECT_NE(text.find("always"), std::string::npos) << text;
}
