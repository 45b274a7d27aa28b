// The search panel: the header's tabs switch the view's pages, a forwarded search fills the
// normal search box and lists the hits, and the search-and-replace page steps through every
// match of the document forwards and backwards, showing each one in the page view.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QTest>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "app/view/view_test_support.h"
#include "panels/search/AdvancedSearchDialog.h"
#include "panels/search/SearchPanel.h"
#include "panels/search/NormalSearchDialog.h"
#include "panels/search/SearchPanelHeader.h"
#include "panels/search/SearchPanelIds.h"
#include "panels/search/SearchReplaceDialog.h"
#include "support/test_env.h"
#include "support/tool_run.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/SkinnedEdit.h"
#include "ui/kit/PushButton.h"
#include "view/PdfView.h"
#include "document/UndoManager.h"
#include "view/find/FindResultView.h"

namespace {

// A four-page document, its page view, the search panel and the panel's header are wired together
// as in a window, and the tests call the header, the boxes and the buttons directly. The results
// list searches in the background and has to be waited for, while the replace page's Next and
// Previous are read right after each call. What is found is compared with the pages on which
// pdftotext sees the word. The last test checks the wording of the count line on its own.
constexpr int kSearchWaitMs = 60000;
constexpr char kFourPages[] = "004-pdflatex-4-pages/pdflatex-4-pages.pdf";

// The pages of each match of the word as pdftotext reads the file, in page order.
std::vector<int> PdftotextMatchPages(const QString& file, const QString& word) {
    std::string text;
    EXPECT_EQ(pelcaro_test::RunTool({"pdftotext", "-enc", "UTF-8", file.toStdString(), "-"}, &text), 0);
    std::vector<int> pages;
    // pdftotext ends each page with a form feed, so the piece's index is the page index, and the
    // empty piece after the last page adds nothing.
    const QStringList texts = QString::fromStdString(text).split(QChar('\f'));
    // Adds the page's index once per hit: 2, 0 and 1 hits on three pages give {0, 0, 2}. Letter
    // case is ignored, and hits inside longer words count as well.
    for (int page = 0; page < texts.size(); ++page)
        pages.insert(pages.end(), static_cast<size_t>(texts[page].count(word, Qt::CaseInsensitive)), page);
    return pages;
}

class SearchPanelTest : public testing::Test {
protected:
    static void SetUpTestSuite() { view_test::StartQtEngineAndTheme(); }

    void SetUp() override {
        PELCARO_REQUIRE_CORPUS();
        // Built from the inside out: the page view takes the document, the panel takes both, and
        // the header is joined to the panel last.
        document_ = view_test::OpenDocument(view_test::CorpusPath(kFourPages), services_);
        ASSERT_TRUE(document_);
        pageView_ = std::make_unique<PdfView>(document_.get(), services_.host);
        pageView_->resize(800, 600);
        pageView_->OnInitialUpdate();
        view_ = std::make_unique<SearchPanel>(document_.get(), pageView_.get(), services_.host);
        view_->resize(300, 700);
        header_ = std::make_unique<SearchPanelHeader>("Search", services_.host);
        // Header and panel are tied in both directions, so both calls are needed.
        header_->SetView(view_.get());
        view_->SetHeader(header_.get());
    }

    // Takes things down in the reverse order, so nothing outlives an object it was given a pointer
    // to.
    void TearDown() override {
        header_.reset();
        view_.reset();
        pageView_.reset();
        document_.reset();
    }

    // Runs the event loop until the results list has every hit of the running search.
    void WaitForResults() {
        // On a timeout the ASSERT returns from this helper only; the test itself runs on, already
        // marked failed.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !view_->Results()->IsSearching(); }, kSearchWaitMs))
            << "the search of the results list never ended";
        QCoreApplication::processEvents();
    }

    // Where each Next shows a match until Next is disabled: (page, first rectangle's left).
    // The matches Next shows, and the result line each time.
    std::vector<std::pair<int, float>> StepForward(SearchReplaceDialog& page, QStringList* lines = nullptr) {
        std::vector<std::pair<int, float>> shown;
        // The limit of 1000 steps ends the loop if Next is never disabled, so a fault shows up as
        // a wrong list and not as a hang.
        while (page.NextButton()->isEnabled() && shown.size() < 1000) {
            page.FindNext();
            // A step that runs off the end of the document leaves an empty selection. It is not
            // recorded, and the result line is taken only with a match, so both lists keep the
            // same indexes.
            if (page.FirstSelection().right > page.FirstSelection().left) {
                shown.emplace_back(page.CurrentPage(), page.FirstSelection().left);
                if (lines)
                    *lines << page.ResultLine();
            }
        }
        return shown;
    }

    // Declared first and so destroyed last, because the document and the views are created with
    // it.
    view_test::QuietServices services_;
    std::unique_ptr<PdfDocument> document_;
    std::unique_ptr<PdfView> pageView_;
    std::unique_ptr<SearchPanel> view_;
    std::unique_ptr<SearchPanelHeader> header_;
};

TEST_F(SearchPanelTest, TabsSwitchThePageAboveTheResults) {
    EXPECT_EQ(header_->CheckedTab(), search_panel::kCmdNormalSearch);
    EXPECT_GT(header_->MeasureTitle(300), NavPanelContainer::kRowTop);
    // The panel is never shown in this test, so isVisible would be false for every child.
    // isVisibleTo tells whether the page would appear along with the panel.
    EXPECT_TRUE(view_->NormalPage()->isVisibleTo(view_.get()));
    EXPECT_FALSE(view_->ReplacePage()->isVisibleTo(view_.get()));
    // QRect::bottom() is the last pixel row inside: a page 100 high at 0 ends at 99, and the
    // results must start at 100, with no gap and no overlap.
    EXPECT_EQ(view_->Results()->y(), view_->NormalPage()->geometry().bottom() + 1);

    header_->OnSearchReplace();
    EXPECT_EQ(header_->CheckedTab(), search_panel::kCmdSearchReplace);
    EXPECT_FALSE(view_->NormalPage()->isVisibleTo(view_.get()));
    EXPECT_TRUE(view_->ReplacePage()->isVisibleTo(view_.get()));
    EXPECT_EQ(view_->Results()->y(), view_->ReplacePage()->geometry().bottom() + 1);
    // The list fills what remains: in a panel 700 high its last row is 699.
    EXPECT_EQ(view_->Results()->geometry().bottom(), view_->height() - 1);

    header_->OnNormalSearch();
    EXPECT_EQ(header_->CheckedTab(), search_panel::kCmdNormalSearch);
    EXPECT_TRUE(view_->NormalPage()->isVisibleTo(view_.get()));

    // The advanced search window is made once and only shown again.
    header_->OnAdvancedSearch();
    AdvancedSearchDialog* first = header_->AdvancedSearch();
    ASSERT_TRUE(first);
    // Hidden first, so that being visible afterwards can only come from the second call.
    first->hide();
    header_->OnAdvancedSearch();
    EXPECT_EQ(header_->AdvancedSearch(), first);
    EXPECT_TRUE(first->isVisible());
    // The advanced search opens its own window, so the tab checked before it stays checked.
    EXPECT_EQ(header_->CheckedTab(), search_panel::kCmdNormalSearch);
}

TEST_F(SearchPanelTest, AForwardedSearchKeepsTheBoxTextAndListsTheHits) {
    NormalSearchDialog& normal = *view_->NormalPage();
    // The options before anything is forwarded; the search below then ticks whole word and clears
    // comments, which the checks after it confirm.
    EXPECT_FALSE(normal.MatchCase());
    EXPECT_FALSE(normal.WholeWord());
    EXPECT_TRUE(normal.IncludeComments());
    normal.SearchBox()->setText("other");
    view_->SearchText("information");
    EXPECT_EQ(normal.SearchBox()->text(), "other");
    EXPECT_EQ(normal.MatchCaseBox()->GetCheck(), 0);
    EXPECT_EQ(normal.WholeWordBox()->GetCheck(), 1);
    EXPECT_EQ(normal.CommentsBox()->GetCheck(), 0);
    WaitForResults();
    const std::vector<int> expected = PdftotextMatchPages(view_test::CorpusPath(kFourPages), "information");
    // An ASSERT, because the loop uses the result's index to read the expected list as well.
    ASSERT_EQ(view_->Results()->ResultCount(), static_cast<int>(expected.size()));
    // Compared one by one, so the order of the hits counts too. Pages are indexes from 0, while
    // labels count from 1: page 2 is shown as "Page 3".
    for (int i = 0; i < view_->Results()->ResultCount(); ++i) {
        EXPECT_EQ(view_->Results()->ResultAt(i).page, expected[static_cast<size_t>(i)]);
        EXPECT_EQ(view_->Results()->PageLabel(i), QStringLiteral("Page %1").arg(expected[static_cast<size_t>(i)] + 1));
    }
    // The count line tells how many hits on how many pages.
    const std::set<int> pages(expected.begin(), expected.end());
    EXPECT_EQ(normal.CountText(), QStringLiteral("%1 matches on %2 pages").arg(expected.size()).arg(pages.size()));

    // Enter in the box searches for the box's text with the box's options.
    normal.SetOptions(true, false, false);
    normal.SearchBox()->setText("Kjift");
    // sendEvent does not take ownership, so the same event on the stack can be sent again for the
    // later searches.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(normal.SearchBox(), &enter);
    WaitForResults();
    EXPECT_EQ(view_->Results()->ResultCount(),
              static_cast<int>(PdftotextMatchPages(view_test::CorpusPath(kFourPages), "Kjift").size()));

    // A word that is nowhere, then an empty box.
    normal.SearchBox()->setText("Zyxwvut");
    QCoreApplication::sendEvent(normal.SearchBox(), &enter);
    WaitForResults();
    EXPECT_EQ(normal.CountText(), QStringLiteral("No matches"));
    normal.SearchBox()->clear();
    QCoreApplication::sendEvent(normal.SearchBox(), &enter);
    // Checked without waiting: an empty box starts no search to wait for, and the line goes blank
    // where a fruitless search says "No matches".
    EXPECT_EQ(normal.CountText(), QString());
}

TEST_F(SearchPanelTest, NextAndPreviousStepThroughEveryMatchOfTheDocument) {
    view_->ShowReplacePage();
    SearchReplaceDialog& page = *view_->ReplacePage();
    // Without a text to find there is nowhere to step; setting one enables both buttons at once.
    EXPECT_FALSE(page.NextButton()->isEnabled());
    page.FindBox()->setText("information");
    EXPECT_TRUE(page.NextButton()->isEnabled());
    EXPECT_TRUE(page.PreviousButton()->isEnabled());

    QStringList lines;
    const std::vector<std::pair<int, float>> forward = StepForward(page, &lines);
    std::vector<int> pages;
    for (const auto& [index, left] : forward)
        pages.push_back(index);
    EXPECT_EQ(pages, PdftotextMatchPages(view_test::CorpusPath(kFourPages), "information"));
    // Each match says where it stands on its page.
    std::map<int, int> perPage;
    // Counted in full before any line is compared, since each line names its page's total. For
    // pages {0, 0, 2} the lines are "Match 1 of 2 on page 1", "Match 2 of 2 on page 1" and "Match
    // 1 of 1 on page 3".
    for (const int index : pages)
        ++perPage[index];
    std::map<int, int> seen;
    // Bounded by both lists, because a wrong number of matches above is only recorded and does not
    // stop the test.
    for (size_t i = 0; i < pages.size() && i < static_cast<size_t>(lines.size()); ++i) {
        const int index = pages[i];
        EXPECT_EQ(lines[static_cast<qsizetype>(i)],
                  QStringLiteral("Match %1 of %2 on page %3").arg(++seen[index]).arg(perPage[index]).arg(index + 1));
    }
    // Past the last page's end.
    EXPECT_EQ(page.CurrentPage(), document_->GetPageCount());
    // The current page now equals the page count, one past the last index, and so there is nothing
    // left for Next.
    EXPECT_FALSE(page.NextButton()->isEnabled());

    // The shown match is the page view's search hit.
    PageViewItem* item = pageView_->PeekPageItem(forward.back().first);
    ASSERT_TRUE(item);

    // Back from the last page: the last match first, then every one before it, in reverse.
    std::vector<std::pair<int, float>> backward;
    // The counterpart of StepForward, with the same limit and the same skipping of steps that end
    // without a match.
    while (page.PreviousButton()->isEnabled() && backward.size() < 1000) {
        page.FindPrevious();
        if (page.FirstSelection().right > page.FirstSelection().left)
            backward.emplace_back(page.CurrentPage(), page.FirstSelection().left);
    }
    // Compares the page and the left edge of each match, so a match skipped, repeated or taken out
    // of order within a page is noticed.
    const std::vector<std::pair<int, float>> reversed(forward.rbegin(), forward.rend());
    EXPECT_EQ(backward, reversed);
    EXPECT_EQ(page.CurrentPage(), 0);
    // Arriving at the start must open the way forward again, as the text is still in the box.
    EXPECT_TRUE(page.NextButton()->isEnabled());
}

TEST_F(SearchPanelTest, APageChangeOrANewTextRestartsTheSearchThere) {
    SearchReplaceDialog& page = *view_->ReplacePage();
    page.FindBox()->setText("information");
    const std::vector<int> pages = PdftotextMatchPages(view_test::CorpusPath(kFourPages), "information");
    // Makes sure a match exists on index 2 or later; otherwise lower_bound would return the end,
    // which must not be read.
    ASSERT_GE(pages.back(), 2);
    // A page view moved to page 3: Next starts there.
    view_->OnCurrentPageChanged(2);
    page.FindNext();
    // The first page from index 2 on that has a match: with matches on {0, 1, 3} that is 3, even
    // though the search starts on 2.
    EXPECT_EQ(page.CurrentPage(), *std::lower_bound(pages.begin(), pages.end(), 2));
    PageViewItem* item = pageView_->PeekPageItem(page.CurrentPage());
    ASSERT_TRUE(item && item->HasHighlight());
    // Panel and page view must agree on the match: the same left edge highlighted, on the page now
    // shown.
    EXPECT_FLOAT_EQ(item->Highlight().left, page.FirstSelection().left);
    EXPECT_EQ(pageView_->CurrentPage(), page.CurrentPage());

    // Another text starts that page afresh: its first match, not the one after.
    page.FindNext();
    // A copy, because the selection changes with each further step.
    const PageRect second = page.FirstSelection();
    // Differs from the old text only in its capital, which is enough to count as a new text.
    // Changing it back restarts the search once more, so Next must not land on the second match
    // again.
    page.FindBox()->setText("Information");
    page.FindNext();
    page.FindBox()->setText("information");
    page.FindNext();
    EXPECT_NE(page.FirstSelection().left + page.FirstSelection().top, second.left + second.top);
}

TEST_F(SearchPanelTest, AForwardedReplaceFillsTheBoxesAndReplacesEveryMatchInOneStep) {
    // The replacing is done when this call returns: the result line and the document are read
    // without waiting.
    view_->ReplaceText("information", "facts", false, true);
    SearchReplaceDialog& page = *view_->ReplacePage();
    EXPECT_TRUE(page.isVisibleTo(view_.get()));
    EXPECT_EQ(page.FindBox()->text(), "information");
    EXPECT_EQ(page.ReplaceBox()->text(), "facts");
    EXPECT_EQ(page.WholeWordBox()->GetCheck(), 1);
    EXPECT_TRUE(page.ReplaceButton()->isEnabled());
    EXPECT_TRUE(page.ReplaceAllButton()->isEnabled());
    const QRegularExpressionMatch counts =
        QRegularExpression("^Total searched: (\\d+), Replaced: (\\d+)$").match(page.ResultLine());
    // The two captured numbers mean something only if the whole line has this form.
    ASSERT_TRUE(counts.hasMatch()) << page.ResultLine().toStdString();
    EXPECT_GT(counts.captured(1).toInt(), 0);
    // Every match that was found was also replaced; the check above rules out 0 equal to 0.
    EXPECT_EQ(counts.captured(1), counts.captured(2));
    EXPECT_EQ(document_->IsModified(), 1);
    // All replacements share a single undo entry, so one undo takes the whole operation back.
    EXPECT_EQ(document_->GetUndoManager()->GetCount(), 1);
}

}  // namespace

namespace {

// A table over the bare function, with no panel or document. While a search runs the page count is
// left out and zero is written as "0 matches"; once it has ended zero becomes "No matches".
// "match" and "page" take their plural separately, as in "4 matches on 1 page".
TEST(ResultCountLineTest, CountsWhileRunningThenHitsAndPages) {
    const struct {
        int hits, pages;
        bool searching;
        const char* line;
    } cases[] = {
        {5, 2, true, "Searching... 5 matches so far"},
        {1, 1, true, "Searching... 1 match so far"},
        {0, 0, true, "Searching... 0 matches so far"},
        {7, 3, false, "7 matches on 3 pages"},
        {4, 1, false, "4 matches on 1 page"},
        {1, 1, false, "1 match on 1 page"},
        {0, 0, false, "No matches"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResultCountLine(c.hits, c.pages, c.searching), QString::fromLatin1(c.line)) << c.line;
}

}  // namespace
