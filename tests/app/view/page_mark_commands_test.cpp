// The page view's page-mark commands: the pages a mark's range visits, marks stamped on
// those pages only, Update leaving one mark per page, Remove giving the original pages back,
// and a dialog's Cancel leaving the document as it was.
#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "IPDF_PageDesigner.h"
#include "app/view/view_test_support.h"
#include "document/UndoManager.h"
#include "frame/DocumentView.h"
#include "support/test_env.h"
#include "support/tool_run.h"
#include "view/PdfView.h"
#include "view/PageMarkPages.h"
#include "view/PageViewCommandIds.h"

namespace {

using namespace view_commands;

constexpr char kFourPages[] = "004-pdflatex-4-pages/pdflatex-4-pages.pdf";

TEST(PageMarkPagesTest, RangesVisitTheirPages) {
    const struct {
        PageMarkRange range;
        int pageCount;
        std::vector<int> pages;
    } cases[] = {
        {{-1, -1, true, false}, 5, {0, 2, 4}}, {{-1, -1, false, true}, 5, {1, 3}},
        {{-1, -1, true, true}, 3, {0, 1, 2}},  {{-1, -1, false, false}, 3, {0, 1, 2}},
        {{1, 6, true, false}, 8, {2, 4, 6}},   {{1, 6, false, true}, 8, {1, 3, 5}},
        {{2, 9, true, true}, 5, {2, 3, 4}},                                   // an end past the last page stops there
        {{0, 9, false, true}, 5, {1, 3}},      {{3, 3, true, false}, 5, {}},  // page 4 is not an odd page
        {{-1, -1, true, true}, 0, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PageMarkPages(c.range, c.pageCount), c.pages)
            << c.range.start << ".." << c.range.end << " odd " << c.range.odd << " even " << c.range.even;
}

class PageMarkCommandsTest : public testing::Test {
protected:
    static void SetUpTestSuite() { view_test::StartQtEngineAndTheme(); }

    // Every case runs on pages of the shared corpus.
    void SetUp() override { PELCARO_REQUIRE_CORPUS(); }

    ~PageMarkCommandsTest() override {
        window_.reset();
        document_.reset();
    }

    // A writable five-page document (the corpus's four pages and its first again).
    void OpenFivePages() {
        folder_ = pelcaro_test::NewTempFolder("marks");
        original_ = folder_ / "original.pdf";
        const std::string source = view_test::CorpusPath(kFourPages).toStdString();
        ASSERT_EQ(
            pelcaro_test::RunTool({"qpdf", "--empty", "--pages", source, "1-4", source, "1", "--", original_.string()}),
            0);
        path_ = folder_ / "doc.pdf";
        pelcaro_test::CopyWritable(original_, path_);
        document_ = view_test::OpenDocument(QString::fromStdString(path_.string()), services_);
        ASSERT_TRUE(document_);
        window_ = std::make_unique<DocumentView>(document_.get(), services_.host);
        window_->resize(700, 600);
        window_->OnInitialUpdate();
        window_->GetPDFView()->grab();
    }

    // The dialog the commands run: it sets the designer up, or cancels after changing it.
    void AnswerWith(std::function<void(IPDF_PageDesigner&, int markType)> configure, bool accept = true,
                    bool replaceExisting = false) {
        services_.host.SetPageMarkDialogRunner([=, this](const PageMarkDialogRequest& request) {
            requests_.push_back(request);
            configure(*request.designer, request.markType);
            return PageMarkDialogAnswer{accept, replaceExisting || request.update};
        });
    }

    void Run(int command) { ASSERT_TRUE(window_->GetPDFView()->OnPageMarkCommand(command)); }

    // How many marks of the subtype the saved file's pages hold, by the mark's tag.
    int MarkCount(const char* subtype) {
        const std::string content =
            pelcaro_test::ToolOutput({"qpdf", "--qdf", "--object-streams=disable", path_.string(), "-"});
        const std::regex tag("/Subtype */" + std::string(subtype));
        return static_cast<int>(
            std::distance(std::sregex_iterator(content.begin(), content.end(), tag), std::sregex_iterator()));
    }

    QImage Render(const std::filesystem::path& file, int page) {
        const std::filesystem::path out = folder_ / ("render-" + std::to_string(page) + "-" + file.stem().string());
        pelcaro_test::RunTool({"pdftoppm", "-r", "36", "-png", "-singlefile", "-f", std::to_string(page), "-l",
                               std::to_string(page), file.string(), out.string()});
        return QImage(QString::fromStdString(out.string() + ".png"));
    }

    view_test::QuietServices services_;
    std::filesystem::path folder_;
    std::filesystem::path original_;
    std::filesystem::path path_;
    std::unique_ptr<PdfDocument> document_;
    std::unique_ptr<DocumentView> window_;
    std::vector<PageMarkDialogRequest> requests_;
};

// A header with page-number tokens and a Bates number on the odd pages of five land on pages
// 1, 3 and 5 only, the range's end held to the last page.
TEST_F(PageMarkCommandsTest, MarksLandOnThePagesOfTheirRangeOnly) {
    OpenFivePages();
    AnswerWith([](IPDF_PageDesigner& designer, int type) {
        designer.SetPageRange(type, 0, 9, 1, 0);
        if (type == IPDF_PageDesigner::kHeaderFooter) {
            designer.SetHeaderTexts(type, u"", u"Page <<1 of n>>", u"");
            designer.SetFooterTexts(type, u"", u"", u"");
        } else {
            designer.SetHeaderTexts(type, u"", u"", u"");
            designer.SetFooterTexts(type, u"", u"<<Bates Number#6#123#X-#>>", u"");
            designer.SetBatesNumbering(6, 123, u"X-", u"");
        }
    });
    Run(kHeaderFooterAdd);
    Run(kBatesAdd);
    ASSERT_EQ(requests_.size(), 2u);
    EXPECT_FALSE(requests_[0].update);
    EXPECT_TRUE(document_->IsModified());
    ASSERT_TRUE(document_->Save());
    const char* expected[] = {"Page 1 of 5", nullptr, "Page 3 of 5", nullptr, "Page 5 of 5"};
    const char* bates[] = {"X-000123", nullptr, "X-000124", nullptr, "X-000125"};
    for (int page = 1; page <= 5; ++page) {
        const std::string text = pelcaro_test::PageText(path_, page, pelcaro_test::TextLayout::kAsOnThePage);
        if (expected[page - 1]) {
            EXPECT_NE(text.find(expected[page - 1]), std::string::npos) << "page " << page << ":\n" << text;
            EXPECT_NE(text.find(bates[page - 1]), std::string::npos) << "page " << page;
        } else {
            EXPECT_EQ(text.find("of 5"), std::string::npos) << "page " << page;
            EXPECT_EQ(text.find("X-0"), std::string::npos) << "page " << page;
        }
    }
}

// Adding twice stacks two watermarks on each page; Update replaces them with one.
TEST_F(PageMarkCommandsTest, UpdateLeavesOneMarkPerPage) {
    OpenFivePages();
    AnswerWith([](IPDF_PageDesigner& designer, int type) {
        designer.SetPageRange(type, -1, -1, 1, 1);
        designer.SetSource(type, IPDF_PageDesigner::kSourceText, u"DRAFT", nullptr, nullptr, 0);
    });
    Run(kWatermarkAdd);
    Run(kWatermarkAdd);
    ASSERT_TRUE(document_->Save());
    EXPECT_EQ(MarkCount("Watermark"), 10);
    Run(kWatermarkUpdate);
    EXPECT_TRUE(requests_.back().update);
    ASSERT_TRUE(document_->Save());
    EXPECT_EQ(MarkCount("Watermark"), 5);
}

// Removing every kind that was added gives pages that render as the original's.
TEST_F(PageMarkCommandsTest, RemoveGivesTheOriginalPagesBack) {
    OpenFivePages();
    AnswerWith([](IPDF_PageDesigner& designer, int type) {
        designer.SetPageRange(type, -1, -1, 1, 1);
        if (type == IPDF_PageDesigner::kBackground) {
            designer.SetSource(type, IPDF_PageDesigner::kSourceColor, nullptr, nullptr, nullptr, 0);
            designer.SetColor(type, 0x80E0FF);
        } else if (type == IPDF_PageDesigner::kWatermark) {
            designer.SetSource(type, IPDF_PageDesigner::kSourceText, u"DRAFT", nullptr, nullptr, 0);
        } else {
            designer.SetHeaderTexts(type, u"Left", u"", u"<<mm/dd/yyyy>>");
        }
    });
    Run(kBackgroundAdd);
    Run(kWatermarkAdd);
    Run(kHeaderFooterAdd);
    ASSERT_TRUE(document_->Save());
    EXPECT_NE(Render(path_, 2), Render(original_, 2)) << "the marks show";
    Run(kBackgroundRemove);
    Run(kWatermarkRemove);
    Run(kHeaderFooterRemove);
    ASSERT_TRUE(document_->Save());
    for (int page = 1; page <= 5; ++page)
        EXPECT_EQ(Render(path_, page), Render(original_, page)) << "page " << page;
}

// What the dialog adds or removes is one undo step: Undo gives every page back as it was
// before the command, Redo brings the change back.
TEST_F(PageMarkCommandsTest, EachCommandIsOneUndoStep) {
    OpenFivePages();
    AnswerWith([](IPDF_PageDesigner& designer, int type) {
        designer.SetPageRange(type, -1, -1, 1, 0);
        designer.SetSource(type, IPDF_PageDesigner::kSourceText, u"DRAFT", nullptr, nullptr, 0);
    });
    UndoManager* undo = document_->GetUndoManager();
    const auto watermarkedPages = [this] {
        std::string pages;
        for (int page = 1; page <= 5; ++page)
            if (pelcaro_test::PageText(path_, page, pelcaro_test::TextLayout::kAsOnThePage).find("DRAFT") !=
                std::string::npos)
                pages += std::to_string(page);
        return pages;
    };
    Run(kWatermarkAdd);
    ASSERT_TRUE(document_->Save());
    ASSERT_EQ(watermarkedPages(), "135");
    ASSERT_TRUE(undo->CanUndo());
    undo->Undo();
    ASSERT_TRUE(document_->Save());
    EXPECT_EQ(MarkCount("Watermark"), 0);
    for (int page = 1; page <= 5; ++page)
        EXPECT_EQ(Render(path_, page), Render(original_, page)) << "page " << page;
    ASSERT_TRUE(undo->CanRedo());
    undo->Redo();
    ASSERT_TRUE(document_->Save());
    EXPECT_EQ(watermarkedPages(), "135");

    Run(kWatermarkRemove);
    ASSERT_TRUE(document_->Save());
    EXPECT_EQ(MarkCount("Watermark"), 0);
    undo->Undo();
    ASSERT_TRUE(document_->Save());
    EXPECT_EQ(watermarkedPages(), "135") << "undoing the removal brings the marks back";
    undo->Redo();
    ASSERT_TRUE(document_->Save());
    EXPECT_EQ(MarkCount("Watermark"), 0);
}

// A dialog that is cancelled changes nothing, and removing what is not there leaves the
// document unmodified.
TEST_F(PageMarkCommandsTest, CancelAndEmptyRemovalLeaveTheDocument) {
    OpenFivePages();
    AnswerWith(
        [](IPDF_PageDesigner& designer, int type) {
            designer.SetSource(type, IPDF_PageDesigner::kSourceText, u"DRAFT", nullptr, nullptr, 0);
        },
        false);
    Run(kWatermarkAdd);
    Run(kBatesRemove);
    EXPECT_EQ(requests_.size(), 1u);
    EXPECT_FALSE(document_->IsModified());
}

}  // namespace
