// The find results view: hits agree with pdftotext for corpus words, a new search never
// shows an older search's hits, the first hits are listed while the search goes on, an edit
// ends a running search, a click shows the hit in the page view, and the worker reads an
// encrypted document from a copy that stays encrypted.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/view/view_test_support.h"
#include "support/pdf_builder.h"
#include "support/test_env.h"
#include "support/tool_run.h"
#include "view/PdfView.h"
#include "view/ViewGeometry.h"
#include "view/find/FindResultView.h"
#include "base/engine/SearchCopy.h"

namespace {

constexpr int kSearchWaitMs = 60000;

class FindResultsTest : public testing::Test {
protected:
    static void SetUpTestSuite() { view_test::StartQtEngineAndTheme(); }

    void Open(const std::filesystem::path& path) {
        results_.reset();
        view_.reset();
        document_ = view_test::OpenDocument(QString::fromStdString(path.string()), services_);
        ASSERT_TRUE(document_);
        view_ = std::make_unique<PdfView>(document_.get(), services_.host);
        view_->resize(800, 600);
        view_->OnInitialUpdate();
        results_ = std::make_unique<FindResultView>(document_.get(), view_.get());
        results_->resize(300, 600);
        results_->show();
    }

    void TearDown() override {
        results_.reset();
        view_.reset();
        document_.reset();
    }

    // Runs the event loop until the search went through every page.
    void WaitForSearch() {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !results_->IsSearching(); }, kSearchWaitMs))
            << "the search never went through every page";
        QCoreApplication::processEvents();
    }

    std::map<int, int> ShownHits() const {
        std::map<int, int> hits;
        for (int i = 0; i < results_->ResultCount(); ++i)
            ++hits[results_->ResultAt(i).page];
        return hits;
    }

    view_test::QuietServices services_;
    std::unique_ptr<PdfDocument> document_;
    std::unique_ptr<PdfView> view_;
    std::unique_ptr<FindResultView> results_;
};

TEST_F(FindResultsTest, HitsMatchPdftotextForCorpusWords) {
    PELCARO_REQUIRE_CORPUS();
    const struct {
        const char* file;
        const char* word;
    } cases[] = {
        {"004-pdflatex-4-pages/pdflatex-4-pages.pdf", "text"},
        {"004-pdflatex-4-pages/pdflatex-4-pages.pdf", "information"},
        {"026-latex-multicolumn/multicolumn.pdf", "molestie"},
        {"011-google-doc-document/google-doc-document.pdf", "better"},
        {"002-trivial-libre-office-writer/002-trivial-libre-office-writer.pdf", "dolor"},
    };
    for (const auto& c : cases) {
        const std::filesystem::path file = view_test::CorpusPath(c.file).toStdString();
        ASSERT_TRUE(std::filesystem::exists(file)) << c.file;
        Open(file);
        results_->StartSearch(QString("  %1 ").arg(c.word), false, false);
        WaitForSearch();
        const std::map<int, int> expected = view_test::PdftotextHits(file, c.word);
        EXPECT_FALSE(expected.empty()) << c.file;
        EXPECT_EQ(ShownHits(), expected) << c.file << " " << c.word;
        for (int i = 0; i < results_->ResultCount(); ++i) {
            EXPECT_TRUE(QString::fromStdU16String(results_->ResultAt(i).text).contains(c.word, Qt::CaseInsensitive));
            EXPECT_FALSE(results_->ResultAt(i).rects.empty());
        }
    }
}

// Many pages, each with both words, so that the first search is still running when the
// second starts and has hits on their way.
std::filesystem::path TwoWordPages(int count) {
    pelcaro_test::PdfBuilder builder;
    for (int i = 0; i < count; ++i) {
        pelcaro_test::TestPage page;
        page.texts.push_back({72, 700, 12, "alpha one alpha two alpha three"});
        page.texts.push_back({72, 600, 12, "omega " + std::to_string(i)});
        builder.AddPage(page);
    }
    return builder.WriteTo(pelcaro_test::NewTempFolder("find") / "two-words.pdf");
}

TEST_F(FindResultsTest, ANewSearchShowsOnlyItsOwnHits) {
    constexpr int kPages = 300;
    Open(TwoWordPages(kPages));
    results_->StartSearch("alpha", false, false);
    // Let the first worker post some hits that are not yet delivered.
    ASSERT_TRUE(QTest::qWaitFor([this] { return results_->ResultCount() > 0; }, kSearchWaitMs))
        << "the first search listed no hit";
    results_->StartSearch("omega", false, false);
    WaitForSearch();
    ASSERT_EQ(results_->ResultCount(), kPages);
    for (int i = 0; i < results_->ResultCount(); ++i) {
        const QString text = QString::fromStdU16String(results_->ResultAt(i).text);
        EXPECT_TRUE(text.contains("omega")) << text.toStdString();
        EXPECT_EQ(results_->ResultAt(i).page, i);
    }
}

// The list grows while the worker searches: hits arrive before the search is finished. An
// edit of the document then ends the search; the hits found before stay, and nothing more comes.
TEST_F(FindResultsTest, HitsComeFirstAndAnEditEndsTheSearch) {
    constexpr int kPages = 300;
    Open(TwoWordPages(kPages));
    std::vector<std::pair<int, bool>> told;  // hits listed then, and whether still searching
    bool finished = false;
    QObject::connect(results_.get(), &FindResultView::ResultsChanged, [&] {
        told.emplace_back(results_->ResultCount(), results_->IsSearching());
        // The document changes as soon as the first hit is listed.
        if (results_->ResultCount() == 1 && !finished)
            document_->SetModified(1);
    });
    QObject::connect(results_.get(), &FindResultView::SearchFinished, [&] { finished = true; });
    results_->StartSearch("omega", false, false);
    WaitForSearch();
    ASSERT_GE(told.size(), 2u);
    EXPECT_EQ(told[1], std::make_pair(1, true)) << "the first hit is listed while the search goes on";
    EXPECT_TRUE(finished);
    EXPECT_TRUE(results_->StoppedByEdit());
    const int kept = results_->ResultCount();
    EXPECT_EQ(kept, 1) << "the search ended at the edit";
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(results_->ResultCount(), kept);
}

TEST_F(FindResultsTest, ClickOnACardShowsTheHitInThePageView) {
    PELCARO_REQUIRE_CORPUS();
    const std::filesystem::path file = view_test::CorpusPath("004-pdflatex-4-pages/pdflatex-4-pages.pdf").toStdString();
    Open(file);
    results_->StartSearch("Kjift", true, false);
    WaitForSearch();
    ASSERT_GE(results_->ResultCount(), 2);
    const int last = results_->ResultCount() - 1;
    const FindHit hit = results_->ResultAt(last);
    results_->verticalScrollBar()->setValue(results_->verticalScrollBar()->maximum());
    const QPoint centre = results_->CardRect(last).center();
    ASSERT_TRUE(results_->viewport()->rect().contains(centre));
    QMouseEvent press(QEvent::MouseButtonPress, centre, results_->viewport()->mapToGlobal(centre), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(results_->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, results_->viewport()->mapToGlobal(centre), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(results_->viewport(), &release);

    PageViewItem* item = view_->PeekPageItem(hit.page);
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->HasHighlight());
    EXPECT_FLOAT_EQ(item->Highlight().left, hit.rects[0].left);
    EXPECT_FLOAT_EQ(item->Highlight().top, hit.rects[0].top);
    EXPECT_EQ(view_->CurrentPage(), hit.page);
    const QRect shown = ToQRect(item->PageToDeviceRect(item->Highlight()));
    EXPECT_TRUE(view_->rect().contains(shown));
}

TEST_F(FindResultsTest, CardsWrapTheirTextToTheListWidth) {
    PELCARO_REQUIRE_CORPUS();
    Open(view_test::CorpusPath("011-google-doc-document/google-doc-document.pdf").toStdString());
    results_->resize(160, 600);
    results_->StartSearch("better", false, false);
    WaitForSearch();
    ASSERT_GT(results_->ResultCount(), 0);
    EXPECT_GT(results_->LineCount(0), 1);
    QString joined;
    for (int line = 0; line < results_->LineCount(0); ++line)
        joined += results_->LineText(0, line);
    EXPECT_EQ(joined, QString::fromStdU16String(results_->ResultAt(0).text));
}

TEST_F(FindResultsTest, AChangedDocumentIsSearchedAsItIsNow) {
    PELCARO_REQUIRE_CORPUS();
    const std::filesystem::path file = view_test::CorpusPath("004-pdflatex-4-pages/pdflatex-4-pages.pdf").toStdString();
    Open(file);
    // As the delete command leaves it: a page fewer, not yet saved.
    ASSERT_TRUE(document_->DeletePages(0, 1));
    document_->SetModified(1);
    results_->StartSearch("text", false, false);
    WaitForSearch();
    // The hits of the file's pages 2 to 4, now pages 1 to 3.
    std::map<int, int> expected;
    for (const auto& [page, count] : view_test::PdftotextHits(file, "text")) {
        if (page > 0)
            expected[page - 1] = count;
    }
    EXPECT_EQ(ShownHits(), expected);
}

TEST_F(FindResultsTest, AnEncryptedDocumentIsSearchedFromAnEncryptedCopy) {
    PELCARO_REQUIRE_CORPUS();
    const std::filesystem::path locked = pelcaro_test::NewTempFolder("find") / "locked.pdf";
    const std::filesystem::path source =
        view_test::CorpusPath("011-google-doc-document/google-doc-document.pdf").toStdString();
    ASSERT_EQ(
        pelcaro_test::RunTool({"qpdf", "--encrypt", "", "owner-secret", "256", "--", source.string(), locked.string()}),
        0);
    Open(locked);
    SearchCopy copy;
    const std::optional<SearchSource> from = copy.SourceFor(*document_);
    ASSERT_TRUE(from);
    EXPECT_NE(from->file, locked);
    EXPECT_FALSE(from->password.empty());
    // qpdf exits with 0 when the file needs a password.
    EXPECT_EQ(pelcaro_test::RunTool({"qpdf", "--requires-password", from->file.string()}), 0);

    results_->StartSearch("better", false, false);
    WaitForSearch();
    EXPECT_EQ(ShownHits(), view_test::PdftotextHits(source, "better"));
}

}  // namespace
