// Cropping pages and splitting a page into tiles on a real document: the boxes written, one
// undo step each that brings back exactly what was there, and what is refused.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "app/frame/scripted_services.h"
#include "document/PdfDocument.h"
#include "document/DocumentLoader.h"
#include "document/UndoManager.h"
#include "pages/PageCropping.h"
#include "pages/PageSplit.h"
#include "pdsdk.h"
#include "support/pdf_builder.h"
#include "support/test_env.h"
#include "support/tool_run.h"

namespace {

// Ten 600 x 800 pages; the page at turnedIndex is turned a quarter clockwise.
std::filesystem::path TenPages(int turnedIndex = -1) {
    pelcaro_test::PdfBuilder builder;
    for (int n = 0; n < 10; ++n) {
        pelcaro_test::TestPage page;
        page.width = 600;
        page.height = 800;
        // The default turnedIndex of -1 equals no n, so all ten pages stay upright.
        page.rotate = n == turnedIndex ? 90 : 0;
        page.texts.push_back({72, 720, 12, "Page " + std::to_string(n + 1)});
        builder.AddPage(page);
    }
    return builder.WriteTo(pelcaro_test::NewTempFolder("crop") / "pages.pdf");
}

struct Boxes {
    PageRect media;
    PageRect crop;
};

// Holds one open document per test. Open must run first, since the other helpers go through
// document_. BoxesOf reads the page in memory, while SavedCropBox writes the file and lets another
// program read it.
class PageCropSplitTest : public testing::Test {
protected:
    // The SDK is loaded once, before the first test of the suite opens a document.
    static void SetUpTestSuite() { PDF_LoadSDK(); }

    // This returns void because ASSERT_EQ leaves the function it stands in with a plain return.
    void Open(const std::filesystem::path& file) {
        path_ = file;
        const LoadedDocument loaded = LoadDocumentFile(QString::fromStdString(path_.string()), services_);
        ASSERT_EQ(loaded.outcome, LoadedDocument::Outcome::Loaded);
        document_ = std::make_unique<PdfDocument>(services_);
        document_->SetEngineDocument(loaded.document, QString::fromStdString(path_.string()));
    }

    // The index counts from 0. The page is loaded anew on each call, so the boxes are those in
    // force after the latest crop, undo or redo, and they are copied out before the page is
    // released.
    Boxes BoxesOf(int index) {
        IPDF_Page* page = document_->GetPDFDocument()->LoadPage(index);
        Boxes boxes{};
        page->GetMediaBox(&boxes.media);
        // A page without a CropBox shows its whole MediaBox, as PDF defines it. Tests can
        // therefore expect 0, 0, 600, 800 for the crop box of an untouched page.
        if (!page->GetCropBox(&boxes.crop))
            boxes.crop = boxes.media;
        page->Release();
        return boxes;
    }

    // What pdfinfo reads as the CropBox of a page of the saved file.
    std::string SavedCropBox(int pageNumber) {
        // The file on disk has to be brought up to date before pdfinfo reads it. pageNumber counts
        // from 1, so SavedCropBox(5) belongs to BoxesOf(4).
        EXPECT_EQ(document_->Save(), 1);
        std::istringstream lines(pelcaro_test::ToolOutput(
            {"pdfinfo", "-box", "-f", std::to_string(pageNumber), "-l", std::to_string(pageNumber), path_.string()}));
        // If no line names a CropBox the result is empty, and a caller's search for a number then
        // fails its check.
        for (std::string line; std::getline(lines, line);) {
            if (line.find("CropBox") != std::string::npos)
                return line + "\n";
        }
        return {};
    }

    int PageCount() { return document_->GetPDFDocument()->GetPageCount(); }

    // Members are destroyed in reverse order, so document_ goes before the services_ it was built
    // with. Keep services_ declared first.
    ScriptedServices services_;
    std::filesystem::path path_;
    std::unique_ptr<PdfDocument> document_;
};

// The tolerance of 0.01 covers edges such as 800 / 3, which have no exact float value.
void ExpectBox(const PageRect& box, float left, float bottom, float right, float top) {
    EXPECT_NEAR(box.left, left, 0.01);
    EXPECT_NEAR(box.bottom, bottom, 0.01);
    EXPECT_NEAR(box.right, right, 0.01);
    EXPECT_NEAR(box.top, top, 0.01);
}

TEST_F(PageCropSplitTest, CroppingTwoPagesIsOneStepThatUndoesAndRedoes) {
    Open(TenPages());
    UndoManager& undo = *document_->GetUndoManager();
    // Page indexes count from 0, so this crops the second and the fifth page. Page index 2,
    // between them, must keep its full box.
    const CropOutcome outcome = CropPages(*document_, {1, 4}, {30, 40, 10, 20});
    ASSERT_TRUE(outcome.done);
    EXPECT_EQ(undo.GetCount(), 1);
    ExpectBox(BoxesOf(1).crop, 10, 40, 580, 770);
    ExpectBox(BoxesOf(4).crop, 10, 40, 580, 770);
    ExpectBox(BoxesOf(2).crop, 0, 0, 600, 800);
    EXPECT_NE(SavedCropBox(5).find("10.00"), std::string::npos);
    EXPECT_NE(SavedCropBox(5).find("770.00"), std::string::npos);

    // The document has been saved twice by now, and the undo step must still work afterwards.
    undo.Undo();
    ExpectBox(BoxesOf(1).crop, 0, 0, 600, 800);
    ExpectBox(BoxesOf(4).crop, 0, 0, 600, 800);
    undo.Redo();
    ExpectBox(BoxesOf(4).crop, 10, 40, 580, 770);
}

TEST_F(PageCropSplitTest, RefusedMarginsAndMissingPagesChangeNothing) {
    Open(TenPages());
    // A crop is all or nothing, and refusedPage names the index that stopped it. In {1, 10} page 1
    // could be cropped but must stay whole because 10 is past the end. In {0, 3} both pages fail
    // and the first is named.
    const struct {
        const char* name;
        std::vector<int> pages;
        CropMargins margins;
        int refused;
    } cases[] = {
        {"left and right wider than the page", {0, 3}, {0, 0, 300, 300}, 0},
        {"top and bottom higher than the page", {2}, {500, 400, 0, 0}, 2},
        {"a page past the end", {1, 10}, {10, 10, 10, 10}, 10},
        {"a negative page", {-1}, {10, 10, 10, 10}, -1},
    };
    // The rows share one document, which works only because a refusal leaves no undo step, no
    // modified flag and no changed box for the next row.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CropOutcome outcome = CropPages(*document_, c.pages, c.margins);
        EXPECT_FALSE(outcome.done);
        EXPECT_EQ(outcome.refusedPage, std::optional<int>(c.refused));
        EXPECT_EQ(document_->GetUndoManager()->GetCount(), 0);
        EXPECT_FALSE(document_->IsModified());
        ExpectBox(BoxesOf(1).crop, 0, 0, 600, 800);
    }
}

TEST_F(PageCropSplitTest, ATurnedPageIsCroppedOnTheSideItShowsAtTheTop) {
    Open(TenPages(3));
    // The margin is given for the page as shown. On a quarter turn clockwise the shown top is the
    // page's left side, so left becomes 10 and the top stays at 800.
    ASSERT_TRUE(CropPages(*document_, {3}, {10, 0, 0, 0}).done);
    ExpectBox(BoxesOf(3).crop, 10, 0, 600, 800);
}

TEST_F(PageCropSplitTest, AGridOnPageFiveMakesSixTilesAndOneUndoTakesThemBack) {
    Open(TenPages());
    UndoManager& undo = *document_->GetUndoManager();
    // Six tiles take the place of page index 4, so the count goes from 10 to 10 - 1 + 6 = 15, and
    // the tiles lie at indexes 4 to 9.
    const SplitOutcome outcome = SplitPageIntoTiles(*document_, 4, SplitGrid::Even(3, 2), false);
    ASSERT_TRUE(outcome.done) << outcome.problem.toStdString();
    EXPECT_EQ(outcome.pageToShow, 4);
    ASSERT_EQ(PageCount(), 15);
    // Each tile is 600 / 2 = 300 wide and 800 / 3 high, about 266.67. The first is at the top
    // left, so its bottom edge is at about 533.33.
    ExpectBox(BoxesOf(4).media, 0, 800.0f * 2 / 3, 300, 800);
    ExpectBox(BoxesOf(4).crop, 0, 800.0f * 2 / 3, 300, 800);
    ExpectBox(BoxesOf(5).media, 300, 800.0f * 2 / 3, 600, 800);
    ExpectBox(BoxesOf(9).media, 300, 0, 600, 800.0f / 3);
    EXPECT_EQ(undo.GetCount(), 1);

    undo.Undo();
    ASSERT_EQ(PageCount(), 10);
    ExpectBox(BoxesOf(4).media, 0, 0, 600, 800);
    // Redo brings the tiles back as tiles, not as full-size copies of the page.
    undo.Redo();
    ASSERT_EQ(PageCount(), 15);
    ExpectBox(BoxesOf(4).media, 0, 800.0f * 2 / 3, 300, 800);
    ExpectBox(BoxesOf(9).crop, 300, 0, 600, 800.0f / 3);
}

TEST_F(PageCropSplitTest, ACroppedPageIsSplitWithinWhatItShows) {
    Open(TenPages());
    // A top margin of 100 leaves 0 to 700 visible. Splitting that in two puts the line at 350; a
    // split of the MediaBox would have put it at 400.
    ASSERT_TRUE(CropPages(*document_, {4}, {100, 0, 0, 0}).done);
    ASSERT_TRUE(SplitPageIntoTiles(*document_, 4, SplitGrid::Even(2, 1), false).done);
    ASSERT_EQ(PageCount(), 11);
    ExpectBox(BoxesOf(4).media, 0, 350, 600, 700);
    ExpectBox(BoxesOf(4).crop, 0, 350, 600, 700);
    ExpectBox(BoxesOf(5).media, 0, 0, 600, 350);
    EXPECT_NE(SavedCropBox(5).find("700.00"), std::string::npos);
}

TEST_F(PageCropSplitTest, KeepingTheOriginalPutsTheTilesAfterIt) {
    Open(TenPages());
    // With the original kept, 10 + 6 = 16 pages result, and the page to show is the first tile,
    // one after the original.
    const SplitOutcome outcome = SplitPageIntoTiles(*document_, 4, SplitGrid::Even(3, 2), true);
    ASSERT_TRUE(outcome.done);
    EXPECT_EQ(outcome.pageToShow, 5);
    EXPECT_EQ(PageCount(), 16);
    ExpectBox(BoxesOf(4).media, 0, 0, 600, 800);
    ExpectBox(BoxesOf(5).media, 0, 800.0f * 2 / 3, 300, 800);
}

TEST_F(PageCropSplitTest, SplitsThatCannotBeMadeSayWhyAndChangeNothing) {
    Open(TenPages(2));
    // Each row names a part of the message expected. Page index 2 is the turned one, index 10 is
    // one past the last page, and a 1 x 1 grid has no line to split along.
    const struct {
        const char* name;
        int page;
        SplitGrid grid;
        const char* reason;
    } cases[] = {
        {"no line", 0, SplitGrid::Even(1, 1), "No split line"},
        {"a turned page", 2, SplitGrid::Even(2, 1), "rotate the page back"},
        {"a page past the end", 10, SplitGrid::Even(2, 1), "could not be split"},
    };
    // One document serves all rows, so a split that went through by mistake would also upset the
    // page and undo counts of the rows after it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SplitOutcome outcome = SplitPageIntoTiles(*document_, c.page, c.grid, false);
        EXPECT_FALSE(outcome.done);
        EXPECT_TRUE(outcome.problem.contains(QString::fromLatin1(c.reason))) << outcome.problem.toStdString();
        EXPECT_EQ(PageCount(), 10);
        EXPECT_EQ(document_->GetUndoManager()->GetCount(), 0);
    }
}

}  // namespace
