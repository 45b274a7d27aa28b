// Scanned pages added to the open document: they come after its last page, one undo step
// takes them all away again, and the saved file holds the pages as a reader sees them.
#include <gtest/gtest.h>

#include <QString>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "IPDF_Document.h"
#include "app/frame/scripted_services.h"
#include "document/PdfDocument.h"
#include "document/DocumentLoader.h"
#include "document/UndoManager.h"
#include "pdsdk.h"
#include "platform/scanner/library/ScannedPageFile.h"
#include "scan-ocr/ScanDocumentBuilder.h"
#include "scan-ocr/ScanToDocument.h"
#include "support/test_env.h"
#include "support/tool_run.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCorpusPages = 4;
constexpr int kScannedPages = 3;

// Grey pages of 200 x 250 pixels at 100 dpi as the scanner would have stored them.
std::vector<ScannedPage> ScannedGreyPages(const fs::path& folder) {
    std::vector<ScannedPage> pages;
    for (int n = 0; n < kScannedPages; ++n) {
        ScannedPage page;
        page.path = QString::fromStdString((folder / ("page-" + std::to_string(n) + ".jpg")).string());
        page.widthPx = 200;
        page.heightPx = 250;
        page.dpi = 100;
        page.colorKind = ScannedPage::kGrey;
        const std::vector<uint8_t> samples(size_t(page.widthPx * page.heightPx), uint8_t(40 * n + 60));
        EXPECT_TRUE(WriteJpegPage(page.path, samples, page.widthPx, page.heightPx, 1, page.dpi, 85));
        pages.push_back(page);
    }
    return pages;
}

TEST(ScanAppendTest, ScannedPagesFollowTheLastPageAsOneUndoStep) {
    PELCARO_REQUIRE_CORPUS();
    PDF_LoadSDK();
    const fs::path folder = pelcaro_test::NewTempFolder("scan-append");
    const fs::path file = folder / "four.pdf";
    pelcaro_test::CopyWritable(pelcaro_test::CorpusDir() / "004-pdflatex-4-pages" / "pdflatex-4-pages.pdf", file);
    ScriptedServices services;
    const LoadedDocument loaded = LoadDocumentFile(QString::fromStdString(file.string()), services);
    ASSERT_EQ(loaded.outcome, LoadedDocument::Outcome::Loaded);
    PdfDocument document(services);
    document.SetEngineDocument(loaded.document, QString::fromStdString(file.string()));
    ASSERT_EQ(document.GetPDFDocument()->GetPageCount(), kCorpusPages);

    EngineDocumentHandle scanned = BuildScanDocument(ScannedGreyPages(folder)).document;
    ASSERT_TRUE(scanned);
    ASSERT_TRUE(AppendScannedPages(document, *scanned));
    UndoManager& undo = *document.GetUndoManager();
    EXPECT_EQ(undo.GetCount(), 1);
    ASSERT_EQ(document.GetPDFDocument()->GetPageCount(), kCorpusPages + kScannedPages);

    ASSERT_EQ(document.Save(), 1);
    std::string sizes;
    pelcaro_test::RunTool({"pdfinfo", "-f", "1", "-l", "7", file.string()}, &sizes);
    // The scanned pages are 144 x 180 points (200 x 250 pixels at 100 dpi), after the A4
    // pages of the original.
    EXPECT_NE(sizes.find("Page    4 size:  595.276 x 841.89"), std::string::npos) << sizes;
    EXPECT_NE(sizes.find("Page    5 size:  144 x 180"), std::string::npos) << sizes;
    EXPECT_NE(sizes.find("Page    7 size:  144 x 180"), std::string::npos) << sizes;

    undo.Undo();
    EXPECT_EQ(document.GetPDFDocument()->GetPageCount(), kCorpusPages);
}

}  // namespace
