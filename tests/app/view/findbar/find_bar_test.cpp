// The find bar: stepping through a document's hits agrees with pdftotext page by page, both
// ways; the end of the document stops a step and disables its button; option changes start
// the page afresh; the shown rectangle is the hit's first line; the hits counted in the
// background are those a search of the view's own pages finds, the first hit shows before
// the count is complete, and a new text, closing the bar, closing the tab or an edit ends the
// count's worker; and the bar as the user meets it: Ctrl+F's command opens it at the view's
// top right, Enter and Shift+Enter step, emptying the text disables both buttons, and its
// close box hides it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTest>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "IPDF_Page.h"
#include "IPDF_PageText.h"
#include "app/view/view_test_support.h"
#include "base/engine/EngineHandle.h"
#include "base/engine/PageWalk.h"
#include "support/test_env.h"
#include "support/tool_run.h"
#include "toolbars/strip/TabToolStrip.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/SkinnedEdit.h"
#include "ui/kit/PushButton.h"
#include "frame/DocumentView.h"
#include "view/PdfView.h"
#include "view/PageViewCommandIds.h"
#include "view/findbar/FindBarCount.h"
#include "view/findbar/FindBarDialog.h"
#include "view/findbar/FindBarSearch.h"

namespace {

constexpr int kCountWaitMs = 60000;
constexpr char kFourPages[] = "004-pdflatex-4-pages/pdflatex-4-pages.pdf";
constexpr char kGeoTopo[] = "009-pdflatex-geotopo/GeoTopo-komprimiert.pdf";

using Result = FindBarSearch::Result;

// Runs the event loop until the hits are counted on every page.
void WaitForCount(const FindBarCount& count) {
    ASSERT_TRUE(QTest::qWaitFor([&count] { return !count.IsRunning(); }, kCountWaitMs))
        << "the count of the hits never ended";
}

void WaitForCount(const FindBarSearch& search) { WaitForCount(search.Count()); }

// The page walks' worker threads of this process.
int ThreadCount() {
    int walks = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && name == PageWalk::kThreadName)
            ++walks;
    }
    return walks;
}

// The same once the threads that were joined have left: a joined thread may stay listed for
// a moment while the system releases it.
int ThreadsAfterJoin(int expected) {
    for (int i = 0; i < 2000 && ThreadCount() != expected; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return ThreadCount();
}

bool SameRect(const FloatRect& a, const FloatRect& b) {
    return a.left == b.left && a.bottom == b.bottom && a.right == b.right && a.top == b.top;
}

class FindBarTest : public testing::Test {
protected:
    static void SetUpTestSuite() { view_test::StartQtEngineAndTheme(); }

    void Open(const QString& path) {
        window_.reset();
        document_ = view_test::OpenDocument(path, services_);
        ASSERT_TRUE(document_);
        window_ = std::make_unique<DocumentView>(document_.get(), services_.host);
        window_->resize(900, 700);
        window_->show();
        window_->OnInitialUpdate();
        view_ = window_->GetPDFView();
    }

    void TearDown() override {
        window_.reset();
        document_.reset();
    }

    // The highlight the view shows on the page; empty without one.
    FloatRect Highlight(int page) const {
        PageViewItem* item = view_->PeekPageItem(page);
        return item ? item->Highlight() : FloatRect{0, 0, 0, 0};
    }

    view_test::QuietServices services_;
    std::unique_ptr<PdfDocument> document_;
    std::unique_ptr<DocumentView> window_;
    PdfView* view_ = nullptr;
};

// Next walks every hit once, page by page, as many on each page as pdftotext finds; at the
// end it stays on the last page; Previous then walks the same hits back.
TEST_F(FindBarTest, StepsThroughTheHitsThatPdftotextFinds) {
    PELCARO_REQUIRE_CORPUS();
    struct Case {
        const char* file;
        const char* word;
    };
    const Case cases[] = {{kFourPages, "Kjift"}, {kGeoTopo, "Möbius"}, {kGeoTopo, "Sphäre"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        const QString path = view_test::CorpusPath(c.file);
        Open(path);
        FindBarSearch search(*view_);
        search.SetText(QString::fromUtf8(c.word).toStdU16String());
        search.SetCurrentPage(0);
        const std::map<int, int> expected = view_test::PdftotextHits(path.toStdString(), c.word);
        int total = 0;
        for (const auto& [page, count] : expected)
            total += count;
        std::map<int, int> forward;
        std::vector<int> pages;
        Result result;
        while ((result = search.Next()) == Result::kHit) {
            WaitForCount(search);
            const int page = search.CurrentPage();
            ++forward[page];
            pages.push_back(page);
            EXPECT_GT(Highlight(page).right, Highlight(page).left);
            // Each hit knows its place among the document's hits.
            const FindBarSearch::HitPosition hit = search.LastHit();
            EXPECT_EQ(hit.page, page);
            EXPECT_EQ(hit.number, static_cast<int>(pages.size()));
            EXPECT_EQ(hit.count, total);
            EXPECT_EQ(hit.counted, FindBarSearch::HitPosition::Count::kComplete);
        }
        EXPECT_EQ(result, Result::kEnd);
        EXPECT_EQ(forward, expected);
        EXPECT_EQ(search.CurrentPage(), view_->PageItemCount() - 1);

        std::vector<int> back;
        while (search.Previous() == Result::kHit)
            back.insert(back.begin(), search.CurrentPage());
        EXPECT_EQ(back, pages);
        EXPECT_EQ(search.CurrentPage(), 0);
    }
}

// Without any occurrence Next walks to the last page; Previous then walks back from there.
TEST_F(FindBarTest, AWordThatIsNotThereEndsOnTheLastPage) {
    PELCARO_REQUIRE_CORPUS();
    Open(view_test::CorpusPath(kFourPages));
    FindBarSearch search(*view_);
    search.SetText(u"Zyxwvut");
    search.SetCurrentPage(1);
    EXPECT_EQ(search.Next(), Result::kEnd);
    EXPECT_EQ(search.CurrentPage(), view_->PageItemCount() - 1);
    EXPECT_EQ(search.Previous(), Result::kEnd);
    EXPECT_EQ(search.CurrentPage(), 0);
    search.SetText(u"");
    EXPECT_EQ(search.Next(), Result::kNothing);
}

// A change of option between two steps starts the page from its first hit again, and match
// case then tells "hello" from "Hello".
TEST_F(FindBarTest, AnOptionChangeStartsThePageAfresh) {
    PELCARO_REQUIRE_CORPUS();
    Open(view_test::CorpusPath(kFourPages));
    FindBarSearch search(*view_);
    search.SetText(u"hello");
    search.SetCurrentPage(0);
    ASSERT_EQ(search.Next(), Result::kHit);
    const FloatRect first = Highlight(0);
    ASSERT_EQ(search.Next(), Result::kHit);
    EXPECT_FALSE(SameRect(Highlight(0), first));
    search.SetWholeWord(true);
    ASSERT_EQ(search.Next(), Result::kHit);
    EXPECT_EQ(search.CurrentPage(), 0);
    EXPECT_TRUE(SameRect(Highlight(0), first));
    search.SetMatchCase(true);
    search.SetCurrentPage(0);
    EXPECT_EQ(search.Next(), Result::kEnd);
}

TEST(FirstLineOfMatchTest, TheShownRectangleIsTheHitsFirstLine) {
    struct Case {
        const char* name;
        std::vector<PageRect> rects;
        FloatRect shown;
    };
    const Case cases[] = {
        {"one rectangle", {{10, 100, 50, 112}}, {10, 100, 50, 112}},
        {"pieces of one line", {{10, 100, 30, 112}, {30, 99, 50, 113}}, {10, 99, 50, 113}},
        {"the next line starts left", {{200, 100, 250, 112}, {10, 86, 40, 98}}, {200, 100, 250, 112}},
        {"a piece below the line", {{10, 100, 30, 112}, {35, 80, 60, 92}}, {10, 100, 30, 112}},
        {"a third line is not reached",
         {{200, 100, 250, 112}, {10, 86, 300, 98}, {10, 72, 40, 84}},
         {200, 100, 250, 112}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(SameRect(FirstLineOfMatch(c.rects), c.shown));
    }
}

void PressKey(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(widget, &press);
}

// The find command opens the bar at the view's top right with its text box ready; Enter
// finds, Shift+Enter goes back, the end disables Next; emptying the text disables both
// buttons; the close box hides the bar and the next opening starts on the page shown then.
TEST_F(FindBarTest, TheBarAsTheUserMeetsIt) {
    PELCARO_REQUIRE_CORPUS();
    Open(view_test::CorpusPath(kFourPages));
    EXPECT_NE(window_->UpdateCommand(view_commands::kEditFind).enabled, false);
    EXPECT_TRUE(window_->UpdateCommand(view_commands::kEditFind).reason.isEmpty());
    EXPECT_NE(window_->UpdateCommand(view_commands::kEditReplace).enabled, false);

    ASSERT_TRUE(window_->OnCommand(view_commands::kEditFind));
    FindBarDialog* bar = view_->FindBar();
    ASSERT_TRUE(bar);
    ASSERT_TRUE(bar->isVisible());
    EXPECT_FALSE(bar->isWindow());
    // The panel beside the view may still settle its width by a pixel or two.
    EXPECT_NEAR(bar->geometry().right(), view_->width() - 20 - 1, 2);
    const TabToolStrip* strip = view_->findChild<TabToolStrip*>();
    ASSERT_TRUE(strip);
    EXPECT_EQ(bar->y(), strip->geometry().bottom() + 2) << "one pixel below the tab tool strip";
    EXPECT_FALSE(view_->GetFindBarRect().isEmpty());
    EXPECT_FALSE(bar->NextButton()->isEnabled());
    EXPECT_FALSE(bar->PreviousButton()->isEnabled());

    QTest::keyClicks(bar->TextBox(), QStringLiteral("Kjift"));
    EXPECT_TRUE(bar->NextButton()->isEnabled());
    EXPECT_EQ(bar->PositionText(), QString());
    // Each hit is counted among the document's: "2 of 12 (page 2)".
    const std::map<int, int> perPage =
        view_test::PdftotextHits(view_test::CorpusPath(kFourPages).toStdString(), "Kjift");
    int inDocument = 0;
    for (const auto& [page, count] : perPage)
        inDocument += count;
    ASSERT_TRUE(perPage.count(0) && perPage.count(1));
    const int onFirstPage = perPage.at(0);
    PressKey(bar->TextBox(), Qt::Key_Return);
    EXPECT_EQ(bar->Search().CurrentPage(), 0);
    // The hit shows at once; the count fills in behind it.
    const FloatRect first = Highlight(0);
    EXPECT_GT(first.right, first.left);
    EXPECT_TRUE(bar->PositionText().endsWith(QStringLiteral("searching…"))) << bar->PositionText().toStdString();
    WaitForCount(bar->Search());
    EXPECT_EQ(bar->PositionText(), QStringLiteral("1 of %1 (page 1)").arg(inDocument));
    PressKey(bar->TextBox(), Qt::Key_Return);
    EXPECT_FALSE(SameRect(Highlight(0), first));
    EXPECT_EQ(bar->PositionText(), QStringLiteral("2 of %1 (page 1)").arg(inDocument));
    PressKey(bar->TextBox(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_TRUE(SameRect(Highlight(0), first));
    EXPECT_EQ(bar->PositionText(), QStringLiteral("1 of %1 (page 1)").arg(inDocument));
    // The first hit of the second page comes after every hit of the first.
    for (int i = 0; i < onFirstPage; ++i)
        PressKey(bar->TextBox(), Qt::Key_Return);
    EXPECT_EQ(bar->PositionText(), QStringLiteral("%1 of %2 (page 2)").arg(onFirstPage + 1).arg(inDocument));

    // Walk to the end: Next gives out, Previous stays on.
    while (bar->NextButton()->isEnabled())
        bar->OnNext();
    EXPECT_EQ(bar->PositionText(), QStringLiteral("No more matches this way"));
    EXPECT_EQ(bar->Search().CurrentPage(), view_->PageItemCount() - 1);
    EXPECT_TRUE(bar->PreviousButton()->isEnabled());
    bar->OnPrevious();
    EXPECT_TRUE(bar->NextButton()->isEnabled());

    bar->TextBox()->clear();
    EXPECT_FALSE(bar->NextButton()->isEnabled());
    EXPECT_FALSE(bar->PreviousButton()->isEnabled());
    QTest::keyClicks(bar->TextBox(), QStringLiteral("Kjift"));
    EXPECT_TRUE(bar->NextButton()->isEnabled());
    EXPECT_TRUE(bar->PreviousButton()->isEnabled());

    const QPoint close = bar->CloseBox().center();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(close), QPointF(bar->mapToGlobal(close)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &press);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(view_->GetFindBarRect().isEmpty());

    view_->GoToPage(2, 1);
    ASSERT_TRUE(window_->OnCommand(view_commands::kEditFind));
    EXPECT_EQ(view_->FindBar(), bar);
    EXPECT_TRUE(bar->isVisible());
    PressKey(bar->TextBox(), Qt::Key_Return);
    EXPECT_EQ(bar->Search().CurrentPage(), 2);
}

// The words of pdftotext's text of the file that the pattern matches.
int PdftotextMatches(const QString& path, const QString& pattern) {
    std::string text;
    EXPECT_EQ(pelcaro_test::RunTool({"pdftotext", "-enc", "UTF-8", path.toStdString(), "-"}, &text), 0);
    return static_cast<int>(QString::fromStdString(text).count(QRegularExpression(pattern)));
}

// Ticking or clearing an option, from the keyboard as Tab reaches it, searches again at once:
// the line shows the first hit of the page among the hits counted with the new options.
TEST_F(FindBarTest, AnOptionTickedSearchesAgain) {
    PELCARO_REQUIRE_CORPUS();
    const QString path = view_test::CorpusPath(kFourPages);
    Open(path);
    ASSERT_TRUE(window_->OnCommand(view_commands::kEditFind));
    FindBarDialog* bar = view_->FindBar();
    QTest::keyClicks(bar->TextBox(), QStringLiteral("here"));
    PressKey(bar->TextBox(), Qt::Key_Return);
    WaitForCount(bar->Search());
    const QString anyCase = QStringLiteral("1 of %1 (page 1)").arg(PdftotextMatches(path, QStringLiteral("(?i)here")));
    EXPECT_EQ(bar->PositionText(), anyCase);

    const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    };
    bar->TextBox()->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), bar->WholeWordBox());
    struct Step {
        Qt::KeyboardModifiers move;  // Shift+Tab first, or nothing
        QString pattern;             // what pdftotext's text has of the hits then
    };
    const Step steps[] = {
        {Qt::NoModifier, QStringLiteral("(?i)\\bhere\\b")},
        {Qt::NoModifier, QStringLiteral("(?i)here")},
        {Qt::ShiftModifier, QStringLiteral("here")},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.pattern.toStdString());
        if (step.move == Qt::ShiftModifier)
            press(Qt::Key_Backtab, Qt::ShiftModifier);
        press(Qt::Key_Space);
        WaitForCount(bar->Search());
        EXPECT_EQ(bar->PositionText(), QStringLiteral("1 of %1 (page 1)").arg(PdftotextMatches(path, step.pattern)));
    }
    EXPECT_EQ(bar->MatchCaseBox()->GetCheck(), 1);
    EXPECT_EQ(bar->WholeWordBox()->GetCheck(), 0);
}

// The hits the worker counts on a copy of the document, page by page, are those that a search
// of the view's own page texts finds, with every option.
TEST_F(FindBarTest, TheCountAgreesWithTheViewsOwnPages) {
    PELCARO_REQUIRE_CORPUS();
    struct Case {
        const char* file;
        const char* word;
        bool matchCase;
        bool wholeWord;
    };
    const Case cases[] = {
        {kFourPages, "Kjift", false, false},
        {kFourPages, "hello", true, false},
        {kFourPages, "the", false, true},
        {kGeoTopo, "Möbius", false, false},
        {kGeoTopo, "sphäre", false, false},
        {"026-latex-multicolumn/multicolumn.pdf", "molestie", false, true},
        {"002-trivial-libre-office-writer/002-trivial-libre-office-writer.pdf", "dolor", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.word);
        Open(view_test::CorpusPath(c.file));
        const std::u16string word = QString::fromUtf8(c.word).toStdU16String();
        const int flags = (c.matchCase ? kFindMatchCase : 0) | (c.wholeWord ? kFindWholeWord : 0);
        std::vector<std::vector<int>> expected;
        for (int page = 0; page < view_->PageItemCount(); ++page) {
            IPDF_Page* engine = view_->GetPageItem(page)->GetPage();
            ASSERT_TRUE(engine);
            EngineHandle<IPDF_PageText> text(engine->CreatePageText());
            ASSERT_TRUE(text && text->Load());
            std::vector<int> hits;
            if (text->FindStart(word.c_str(), flags, 0) > 0) {
                while (text->FindNext() > 0)
                    hits.push_back(text->GetMatchIndex());
            }
            expected.push_back(hits);
        }
        int changes = 0;
        FindBarCount count(document_.get(), [&] { ++changes; });
        count.Start(FindQuery{word, c.matchCase, c.wholeWord});
        WaitForCount(count);
        ASSERT_TRUE(count.IsComplete());
        EXPECT_GE(changes, 1) << "the end at least";
        EXPECT_LE(changes, view_->PageItemCount() + 1) << "never more than each page, then the end";
        std::vector<std::vector<int>> counted;
        int total = 0;
        for (int page = 0; page < count.PagesCounted(); ++page) {
            counted.push_back(count.HitsOnPage(page));
            EXPECT_EQ(count.HitsBefore(page), total);
            total += static_cast<int>(count.HitsOnPage(page).size());
        }
        EXPECT_EQ(counted, expected);
        EXPECT_EQ(count.Total(), total);
    }
}

// A document of many pages: the corpus file's four pages a hundred times over.
QString ManyPages() {
    const std::filesystem::path file = pelcaro_test::NewTempFolder("many") / "many.pdf";
    std::vector<std::string> command = {"qpdf", "--empty", "--pages"};
    for (int i = 0; i < 100; ++i)
        command.insert(command.end(), {view_test::CorpusPath(kFourPages).toStdString(), "1-z"});
    command.insert(command.end(), {"--", file.string()});
    EXPECT_EQ(pelcaro_test::RunTool(command), 0);
    return QString::fromStdString(file.string());
}

// The first hit is on screen and told while the pages are still counted; each way of ending
// the search ends the count's worker, and nothing of it arrives afterwards: a new text, the
// close box, an edit of the document (the line then tells the page alone) and closing the tab.
TEST_F(FindBarTest, EndingTheSearchEndsTheCount) {
    PELCARO_REQUIRE_CORPUS();
    Open(ManyPages());
    ASSERT_EQ(view_->PageItemCount(), 400);
    int inFourPages = 0;
    for (const auto& [page, count] : view_test::PdftotextHits(view_test::CorpusPath(kFourPages).toStdString(), "Kjift"))
        inFourPages += count;
    ASSERT_TRUE(window_->OnCommand(view_commands::kEditFind));
    FindBarDialog* bar = view_->FindBar();
    QTest::keyClicks(bar->TextBox(), QStringLiteral("Kjift"));
    const int threads = ThreadCount();
    const auto search = [&] {
        PressKey(bar->TextBox(), Qt::Key_Return);
        EXPECT_GT(Highlight(bar->Search().CurrentPage()).right, 0);
        EXPECT_TRUE(bar->Search().Count().IsRunning());
        // No page is counted before the event loop runs again.
        EXPECT_EQ(bar->PositionText().toStdString(), "Page 1; 0 found so far, searching…");
    };
    const struct {
        const char* how;
        std::function<void()> end;
    } ends[] = {
        {"a new text", [&] { QTest::keyClicks(bar->TextBox(), QStringLiteral("e")); }},
        {"the close box",
         [&] {
             const QPoint close = bar->CloseBox().center();
             QMouseEvent press(QEvent::MouseButtonPress, QPointF(close), QPointF(bar->mapToGlobal(close)),
                               Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(bar, &press);
         }},
    };
    for (const auto& e : ends) {
        SCOPED_TRACE(e.how);
        bar->TextBox()->setText(QStringLiteral("Kjift"));
        if (!bar->isVisible()) {
            ASSERT_TRUE(window_->OnCommand(view_commands::kEditFind));
        }
        view_->GoToPage(0, 1);
        bar->ShowAt(0);
        search();
        EXPECT_EQ(ThreadCount(), threads + 1) << "the count's worker";
        e.end();
        EXPECT_FALSE(bar->Search().Count().IsRunning());
        EXPECT_EQ(ThreadsAfterJoin(threads), threads);
        const QString line = bar->PositionText();
        // The worker is joined: what it sent is all queued, and delivered here.
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(bar->PositionText(), line) << "nothing of the count arrives";
    }

    // An edit: the count stops at its next page, and the line keeps the page alone.
    bar->TextBox()->setText(QStringLiteral("Kjift"));
    if (!bar->isVisible()) {
        ASSERT_TRUE(window_->OnCommand(view_commands::kEditFind));
    }
    bar->ShowAt(0);
    PressKey(bar->TextBox(), Qt::Key_Return);
    ASSERT_TRUE(bar->Search().Count().IsRunning());
    document_->SetModified(1);
    WaitForCount(bar->Search());
    EXPECT_FALSE(bar->Search().Count().IsComplete());
    EXPECT_EQ(ThreadsAfterJoin(threads), threads);
    EXPECT_EQ(bar->PositionText(), QStringLiteral("Page 1"));
    // The next step counts the document as it is now.
    PressKey(bar->TextBox(), Qt::Key_Return);
    WaitForCount(bar->Search());
    EXPECT_TRUE(bar->Search().Count().IsComplete());
    EXPECT_EQ(bar->PositionText(), QStringLiteral("2 of %1 (page 1)").arg(100 * inFourPages));

    // Closing the tab while the count runs.
    bar->TextBox()->setText(QStringLiteral("hello"));
    PressKey(bar->TextBox(), Qt::Key_Return);
    ASSERT_TRUE(bar->Search().Count().IsRunning());
    window_.reset();
    EXPECT_EQ(ThreadsAfterJoin(threads), threads);
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
}

}  // namespace
