// The advanced search: a folder of corpus copies (one in a subfolder, one reached again
// through a link loop, one encrypted) gives the hits pdftotext finds; passwords are asked on
// the user-interface thread, a stopped search adds nothing more, open documents are listed by
// their own paths, and a click on a result shows the match in the document's page view.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QThread>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "app/view/view_test_support.h"
#include "panels/search/AdvancedSearchDialog.h"
#include "panels/search/AdvancedSearchOptionsDialog.h"
#include "panels/search/AdvancedSearchResultsDialog.h"
#include "panels/search/SearchResultTree.h"
#include "support/image_contrast.h"
#include "support/pdf_builder.h"
#include "support/test_env.h"
#include "support/tool_run.h"
#include "ui/ThemeManager.h"
#include "ui/kit/ImageButton.h"
#include "ui/kit/PushButton.h"
#include "view/PdfView.h"

namespace fs = std::filesystem;

namespace {

// These tests drive the advanced search through its dialogs and check the results against
// pdftotext. A search starts from the results dialog or from the options page of the whole window,
// runs beside the event loop, and fills a SearchResultTree with one entry per matching document.
// The tests therefore wait with the event loop running before they read the tree. Later tests
// check how a refused password and a stop leave that tree, how a click on a row travels through
// the host to the page view, and how readable the pages and their shortened lines are.
constexpr char kLorem[] = "002-trivial-libre-office-writer/002-trivial-libre-office-writer.pdf";
constexpr char kFourPages[] = "004-pdflatex-4-pages/pdflatex-4-pages.pdf";
constexpr char kLocked[] = "005-libreoffice-writer-password/libreoffice-writer-password.pdf";
// An upper bound, not a delay: qWaitFor returns as soon as its condition holds, so only a search
// that hangs costs the full 60 seconds.
constexpr int kSearchWaitMs = 60000;
// Used twice, as the prompt's second answer and by pdftotext for the expected hits, so it has to
// open the corpus file in both readers.
constexpr char kLockedPassword[] = "openpassword";

fs::path Corpus(const char* file) { return view_test::CorpusPath(file).toStdString(); }

// Counts the matches by page index. A page without a match gets no key, so the map can be compared
// directly with pdftotext's: matches on pages 0, 0 and 2 give {0: 2, 2: 1}.
std::map<int, int> TreeHits(const SearchResultDocEntry& document) {
    std::map<int, int> hits;
    for (const SearchResultEntry& match : document.matches)
        ++hits[match.page];
    return hits;
}

// Sums the counts over the pages, so {0: 2, 2: 1} gives 3, the number of instances the file adds
// to the dialog's total.
int Total(const std::map<int, int>& hits) {
    int total = 0;
    for (const auto& [page, count] : hits)
        total += count;
    return total;
}

// Pumps events until the search ends, then once more for anything still queued. The ASSERT leaves
// only this helper: after a timeout the test is marked failed, but the caller goes on.
void WaitUntilIdle(const AdvancedSearchResultsDialog& results) {
    ASSERT_TRUE(QTest::qWaitFor([&results] { return !results.IsRunning(); }, kSearchWaitMs))
        << "the advanced search never ended";
    QCoreApplication::processEvents();
}

// Sends press and release straight to the widget. sendEvent returns only after the handler has
// run, so the caller can check the effect on its next line. The point is in the widget's own
// coordinates; for the tree that means the viewport, which is where ViewRect measures.
void Click(QWidget* widget, QPoint point) {
    QMouseEvent press(QEvent::MouseButtonPress, point, widget->mapToGlobal(point), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, point, widget->mapToGlobal(point), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

class AdvancedSearchTest : public testing::Test {
protected:
    // Runs once before the first test of the suite, because the widgets each test builds need a
    // running Qt application.
    static void SetUpTestSuite() { view_test::StartQtEngineAndTheme(); }

    // root/lorem.pdf, root/locked.pdf (encrypted), root/sub/four-pages.PDF, root/notes.txt and
    // root/sub/loop leading back to root.
    fs::path MakeFolder() {
        const fs::path root = pelcaro_test::NewTempFolder("advanced");
        // Made first, since both the copy and the link below are placed inside it.
        fs::create_directories(root / "sub");
        pelcaro_test::CopyWritable(Corpus(kLorem), root / "lorem.pdf");
        pelcaro_test::CopyWritable(Corpus(kLocked), root / "locked.pdf");
        // The upper-case extension is deliberate: a scan that compared it exactly with ".pdf"
        // would miss this file.
        pelcaro_test::CopyWritable(Corpus(kFourPages), root / "sub" / "four-pages.PDF");
        std::ofstream(root / "notes.txt") << "dolor dolor";
        // Makes root/sub/loop/lorem.pdf another way to reach root/lorem.pdf. A scan that followed
        // links without remembering where it had been would list files again through it.
        fs::create_directory_symlink(root, root / "sub" / "loop");
        return root;
    }

    // Finds a document by its exact path text and gives null when the tree has none. The pointer
    // leads into the tree itself, so it must be used before OnNewSearch empties the tree.
    const SearchResultDocEntry* Entry(const AdvancedSearchResultsDialog& results, const fs::path& file) {
        for (int i = 0; i < results.Tree()->DocumentCount(); ++i) {
            if (results.Tree()->DocumentAt(i).path == QString::fromStdString(file.string()))
                return &results.Tree()->DocumentAt(i);
        }
        return nullptr;
    }
};

TEST_F(AdvancedSearchTest, AFolderSearchFindsWhatPdftotextFinds) {
    PELCARO_REQUIRE_CORPUS();
    const fs::path root = MakeFolder();
    AdvancedSearchResultsDialog results;
    results.resize(300, 400);
    std::vector<std::pair<QString, bool>> asked;
    results.SetPasswordPrompt([&](const QString& path, bool wrongBefore) {
        // Asked on the user-interface thread: a wrong password first, then the right one.
        EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
        // Recorded before the answer is chosen, so a size of 1 below means the first question of
        // this search. The list is cleared for each word, which makes the second search start with
        // the wrong password as well.
        asked.emplace_back(path, wrongBefore);
        PasswordAnswer answer;
        answer.end = PasswordAnswer::End::Ok;
        answer.utf8 = asked.size() == 1 ? "wrong" : kLockedPassword;
        return answer;
    });
    // Both words go through the same dialog and must raise the same two prompts, so a password
    // accepted during the first search may not be carried into the second.
    for (const char* word : {"dolor", "text"}) {
        asked.clear();
        results.StartSearch(word, QString::fromStdString(root.string()), false, false, {},
                            QString::fromStdString(root.string()));
        // Read before any event is processed: StartSearch has to change the button itself, not
        // wait for word from the worker.
        EXPECT_EQ(results.NewSearchButton()->text(), "Stop");
        WaitUntilIdle(results);
        EXPECT_EQ(results.NewSearchButton()->text(), "New Search");

        // Keyed by the path each document should be listed under. No path through sub/loop appears
        // here, so a document reported that way would upset the counts below.
        const std::map<fs::path, std::map<int, int>> expected = {
            {root / "lorem.pdf", view_test::PdftotextHits(root / "lorem.pdf", word)},
            {root / "locked.pdf", view_test::PdftotextHits(root / "locked.pdf", word, kLockedPassword)},
            {root / "sub" / "four-pages.PDF", view_test::PdftotextHits(root / "sub" / "four-pages.PDF", word)},
        };
        int instances = 0;
        int withHits = 0;
        for (const auto& [file, hits] : expected) {
            instances += Total(hits);
            const SearchResultDocEntry* entry = Entry(results, file);
            // A file without the word must have no entry at all; an entry with an empty match list
            // would fail here too.
            if (hits.empty()) {
                EXPECT_FALSE(entry) << file << " " << word;
                continue;
            }
            ++withHits;
            // Stops the test before the null pointer would be followed just below.
            ASSERT_TRUE(entry) << file << " " << word;
            // Compared page by page, so hits put on the wrong page fail even when the total is
            // right.
            EXPECT_EQ(TreeHits(*entry), hits) << file << " " << word;
            for (const SearchResultEntry& match : entry->matches) {
                EXPECT_TRUE(match.text.contains(word, Qt::CaseInsensitive)) << match.text.toStdString();
                EXPECT_FALSE(match.rects.empty());
            }
        }
        // Guards against an empty proof: if pdftotext found the word nowhere, every other check
        // would hold with zeros.
        EXPECT_GT(withHits, 0) << word;
        // Every document once, the looped folder not again; the text file not at all. The
        // count names the documents that matched, not every document opened.
        EXPECT_EQ(results.Tree()->DocumentCount(), withHits) << word;
        EXPECT_EQ(results.DocumentCount(), withHits) << word;
        EXPECT_EQ(results.InstanceCount(), instances) << word;
        // Worded for one document or for many: one word here is found in a single document.
        const QString documents = withHits == 1 ? QString("1 document") : QString("%1 documents").arg(withHits);
        // With one matching document and 3 hits the line must read "1 document with 3 instances";
        // with two it begins "2 documents".
        EXPECT_EQ(results.CountText(), QString("%1 with %2 instances").arg(documents).arg(instances));
        const std::vector<std::pair<QString, bool>> prompts = {
            {QString::fromStdString((root / "locked.pdf").string()), false},
            {QString::fromStdString((root / "locked.pdf").string()), true}};
        // Exactly two prompts in this order: the first not marked as a retry, the second marked
        // because "wrong" had failed, and none after the right password.
        EXPECT_EQ(asked, prompts);
        // With no search running this call clears the results and leaves the dialog ready for the
        // next word. While one runs, the same call stops it, as the stop test below uses it.
        results.OnNewSearch();
        EXPECT_EQ(results.Tree()->DocumentCount(), 0);
    }
}

TEST_F(AdvancedSearchTest, AFileWhosePasswordIsNotGivenIsSkipped) {
    PELCARO_REQUIRE_CORPUS();
    const fs::path root = MakeFolder();
    AdvancedSearchResultsDialog results;
    // The first round cancels the prompt and expects a single question; the second keeps answering
    // wrongly and expects kPasswordTries questions before the file is given up.
    for (const bool cancel : {true, false}) {
        int asked = 0;
        // Set again in each round because the lambda holds references to asked and cancel, which
        // end with the round.
        results.SetPasswordPrompt([&](const QString&, bool) {
            ++asked;
            PasswordAnswer answer;
            answer.end = cancel ? PasswordAnswer::End::Cancel : PasswordAnswer::End::Ok;
            answer.utf8 = "wrong";
            return answer;
        });
        results.StartSearch("dolor", QString(), false, false, {}, QString::fromStdString(root.string()));
        WaitUntilIdle(results);
        EXPECT_EQ(asked, cancel ? 1 : AdvancedSearchWorker::kPasswordTries);
        EXPECT_EQ(results.DocumentCount(), results.Tree()->DocumentCount());
        EXPECT_FALSE(Entry(results, root / "locked.pdf"));
        // The refused file costs only its own hits. lorem.pdf sorts after locked.pdf, so it is
        // found only if the search goes on past the refusal.
        EXPECT_TRUE(Entry(results, root / "lorem.pdf"));
        results.OnNewSearch();
    }
}

TEST_F(AdvancedSearchTest, AStoppedSearchAddsNothingMore) {
    // Enough pages that the search is still running when it is stopped.
    pelcaro_test::PdfBuilder builder;
    // Two matches on each of 400 pages make 800 in all, the number the stopped search must stay
    // below.
    for (int i = 0; i < 400; ++i) {
        pelcaro_test::TestPage page;
        page.texts.push_back({72, 700, 12, "needle one needle two"});
        builder.AddPage(page);
    }
    const fs::path folder = pelcaro_test::NewTempFolder("advanced-stop");
    builder.WriteTo(folder / "many.pdf");
    AdvancedSearchResultsDialog results;
    results.StartSearch("needle", QString(), false, false, {}, QString::fromStdString(folder.string()));
    // Waiting for the first hit puts the stop in the middle of the run, when some results are in
    // and more are still to come.
    ASSERT_TRUE(QTest::qWaitFor([&results] { return results.InstanceCount() > 0; }, kSearchWaitMs))
        << "the advanced search found nothing to stop";
    results.OnNewSearch();  // "Stop" while it runs
    EXPECT_FALSE(results.IsRunning());
    EXPECT_EQ(results.NewSearchButton()->text(), "New Search");
    // Taken before any further event is delivered. Being below 800 shows the search was cut short;
    // the same count after the queue is emptied shows that late results are dropped.
    const int instances = results.InstanceCount();
    EXPECT_LT(instances, 800);
    // Stopping joined the worker: what it sent is all queued, and delivered here.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(results.InstanceCount(), instances);
    // Stopping keeps what was already listed: the one document stays in the tree with the hits it
    // had.
    EXPECT_EQ(results.Tree()->DocumentCount(), 1);
}

// A host whose open-file request answers the test's document.
class OpeningHost : public AppHostCore {
public:
    // Not owned. The test sets it before the click, and it must stay alive for as long as the
    // dialog can ask for it.
    DocumentInterface* document = nullptr;
    QString opened;
    DocumentInterface* GetActiveDocument() override { return document; }
    DocumentInterface* OpenDocumentFile(const char16_t* path) override {
        // The same document is answered whatever the path, so the path is kept for the test to
        // check which file the click asked for.
        opened = QString::fromStdU16String(path);
        return document;
    }
};

// Document services whose page items are the page view's.
class ViewServices : public view_test::QuietServices {
public:
    // Not owned, and null until the test has built the view, which itself needs this object's host
    // first. PageItem answers null during that time.
    PdfView* view = nullptr;
    PageItemInterface* PageItem(PdfDocument*, int index) override { return view ? view->GetPageItem(index) : nullptr; }
};

TEST_F(AdvancedSearchTest, OpenDocumentsAreListedByTheirPathsAndAClickShowsTheMatch) {
    PELCARO_REQUIRE_CORPUS();
    // An open encrypted document is searched without asking for its password.
    const fs::path lockedFile = pelcaro_test::NewTempFolder("advanced-open") / "locked.pdf";
    // The file is made here, so a failed qpdf run has to end the test. qpdf returns a nonzero code
    // for warnings too, and those also stop it.
    ASSERT_EQ(pelcaro_test::RunTool(
                  {"qpdf", "--encrypt", "", "owner-secret", "256", "--", Corpus(kLorem).string(), lockedFile.string()}),
              0);
    const QString lockedPath = QString::fromStdString(lockedFile.string());
    ViewServices services;
    std::unique_ptr<PdfDocument> locked = view_test::OpenDocument(lockedPath, services);
    std::unique_ptr<PdfDocument> lorem = view_test::OpenDocument(view_test::CorpusPath(kLorem), services);
    ASSERT_TRUE(locked && lorem);
    PdfView view(lorem.get(), services.host);
    view.resize(800, 600);
    view.OnInitialUpdate();
    services.view = &view;
    OpeningHost host;
    host.document = lorem.get();

    // The dialog gets a function rather than a list. The order it answers in, locked then lorem,
    // is the order in which the tree's entries are checked below.
    AdvancedSearchDialog window(host, [&] { return std::vector<DocumentInterface*>{locked.get(), lorem.get()}; });
    // The prompt is itself the check: being called at all fails the test, whatever the search goes
    // on to find.
    window.Results()->SetPasswordPrompt([](const QString&, bool) {
        ADD_FAILURE() << "asked for a password";
        return PasswordAnswer{};
    });
    window.Options()->SetScope(AdvancedSearchOptionsDialog::kAllOpenDocuments);
    window.Options()->SetSearchText("dolor");
    window.Options()->OnSearch();
    AdvancedSearchResultsDialog& results = *window.Results();
    WaitUntilIdle(results);
    EXPECT_EQ(results.LocationText(), "All open documents");
    // An ASSERT, since the entries at 0 and 1 are read right after it.
    ASSERT_EQ(results.Tree()->DocumentCount(), 2);
    EXPECT_EQ(results.Tree()->DocumentAt(0).path, QString::fromStdU16String(locked->GetPathName()));
    const QString loremPath = QString::fromStdU16String(lorem->GetPathName());
    EXPECT_EQ(results.Tree()->DocumentAt(1).path, loremPath);
    EXPECT_EQ(TreeHits(results.Tree()->DocumentAt(0)), view_test::PdftotextHits(lockedFile, "dolor"));

    // The arrow of the second document expands it and shows its first match; then a click on
    // its last match shows that one.
    window.show();
    SearchResultTree& tree = *results.Tree();
    // Index -1 asks for the document's own row; 0 and up are its matches. The point 4 pixels in
    // from the row's left edge falls on the arrow.
    const QRect row = tree.ViewRect(1, -1);
    Click(tree.viewport(), QPoint(row.left() + 4, row.center().y()));
    EXPECT_TRUE(tree.DocumentAt(1).expanded);
    EXPECT_EQ(host.opened, loremPath);
    const SearchResultDocEntry& document = tree.DocumentAt(1);
    // Keeps the index of the last match from becoming -1 and the later front() from reading an
    // empty list.
    ASSERT_FALSE(document.matches.empty());
    const int last = static_cast<int>(document.matches.size()) - 1;
    // The last match of the last document sits at the end of the list. Scrolling down brings its
    // row into the viewport, and ViewRect is asked only afterwards because it depends on the
    // scroll position.
    tree.verticalScrollBar()->setValue(tree.verticalScrollBar()->maximum());
    Click(tree.viewport(), tree.ViewRect(1, last).center());
    const SearchResultEntry& match = document.matches[static_cast<size_t>(last)];
    PageViewItem* item = view.PeekPageItem(match.page);
    ASSERT_TRUE(item);
    ASSERT_TRUE(item->HasHighlight());
    // Only the left and top edges are compared: a match may have several rectangles, so the
    // highlight can reach further right than the first one.
    EXPECT_FLOAT_EQ(item->Highlight().left, match.rects.front().left);
    EXPECT_FLOAT_EQ(item->Highlight().top, match.rects.front().top);
    EXPECT_EQ(view.CurrentPage(), match.page);
}

// On the dark palette what the pages say stands out from the page: their titles, the results'
// heading and rows as text (4.5:1), the folder picture of the browse button as a picture (3:1).
TEST_F(AdvancedSearchTest, ThePagesReadOnTheDarkPalette) {
    PELCARO_REQUIRE_CORPUS();
    ThemeManager* theme = ThemeManager::GetInstance();
    // Applied before any widget is built, so the dialogs start out dark. The manager is one shared
    // instance, which is why the light palette is put back at the end.
    theme->ApplyTheme(0, ThemeManager::kDarkMode, false, false);
    // A picture, the rectangle to measure in that picture's coordinates, and the lowest contrast
    // allowed. Keeping the picture lets the measuring wait until the dialogs of both blocks are
    // gone.
    struct Area {
        QString what;
        QImage page;
        QRect rect;
        double least;
    };
    std::vector<Area> areas;
    {
        AdvancedSearchOptionsDialog options;
        options.resize(320, 460);
        options.SetScope(AdvancedSearchOptionsDialog::kFolder);
        options.show();
        // One picture serves all labels and the button. geometry() is relative to the parent, so
        // it fits the picture for direct children of the page.
        const QImage page = options.grab().toImage();
        for (const QLabel* label : options.findChildren<QLabel*>())
            areas.push_back({label->text(), page, label->geometry(), 4.5});
        const auto buttons = options.findChildren<ImageButton*>();
        // Makes sure front() can only be the folder button; a second image button on the page
        // would need telling apart.
        ASSERT_EQ(buttons.size(), 1);
        areas.push_back({"folder button", page, buttons.front()->geometry(), 3.0});
    }
    {
        const fs::path folder = pelcaro_test::NewTempFolder("advanced-dark");
        pelcaro_test::CopyWritable(Corpus(kLorem), folder / "lorem.pdf");
        AdvancedSearchResultsDialog results;
        results.resize(320, 460);
        results.StartSearch("dolor", "Folder", false, false, {}, QString::fromStdString(folder.string()));
        WaitUntilIdle(results);
        results.show();
        // The heading's strip: the full width of 320 and the pixel rows 8 to 35. It has to change
        // together with the size given to resize above.
        areas.push_back({results.HeaderText(), results.grab().toImage(), QRect(0, 8, 320, 28), 4.5});
        SearchResultTree& tree = *results.Tree();
        ASSERT_EQ(tree.DocumentCount(), 1);
        const QRect row = tree.ViewRect(0, -1);
        Click(tree.viewport(), QPoint(row.left() + 4, row.center().y()));
        ASSERT_TRUE(tree.DocumentAt(0).expanded);
        // Grabbed from the viewport because ViewRect uses its coordinates, and after the click
        // because a match's row is drawn only once its document is expanded.
        const QImage rows = tree.viewport()->grab().toImage();
        areas.push_back({"a document's row", rows, tree.ViewRect(0, -1), 4.5});
        areas.push_back({"a match's row", rows, tree.ViewRect(0, 0), 4.5});
    }
    for (const Area& area : areas)
        EXPECT_GE(pelcaro_test::StrongestContrast(area.page, area.rect), area.least) << area.what.toStdString();
    theme->ApplyTheme(0, ThemeManager::kLightMode, false, false);
}

// A row shows its match whole: a long line is shown from a little before the match, and what
// is left out on either side is marked "…".
TEST(SearchResultLineTest, ARowShowsItsMatchWhole) {
    // Outside the fixture, so the Qt application that font metrics need has to be started here.
    view_test::StartQtEngineAndTheme();
    const QFontMetrics metrics(QFont(QStringLiteral("DejaVu Sans"), 11));
    // Room for 30 letters x. In the second case 78 characters stand before "Hugo", so a line cut
    // only at its end would lose the match.
    const int width = metrics.horizontalAdvance(QString(30, QLatin1Char('x')));
    const QString ellipsis(QChar(0x2026));
    // cutBefore tells whether text is dropped ahead of the match. It is false for the short line,
    // which fits, and for the line that begins with the match, where only the end can go.
    const struct {
        const char* line;
        bool cutBefore;
    } cases[] = {
        {"Humans like Hugo", false},
        {"A long opening sentence about nothing in particular goes on until people like Hugo and more after", true},
        {"Hugo at the start of a line that runs on far longer than any row of the list could show", false},
    };
    for (const auto& c : cases) {
        const QString shown =
            SearchResultTree::ShownLine(QString::fromLatin1(c.line), QStringLiteral("Hugo"), metrics, width);
        SCOPED_TRACE(c.line);
        EXPECT_TRUE(shown.contains(QStringLiteral("Hugo"))) << shown.toStdString();
        // Measured with the marks included, so adding "…" may not push the line past the row.
        EXPECT_LE(metrics.horizontalAdvance(shown), width);
        EXPECT_EQ(shown.startsWith(ellipsis), c.cutBefore) << shown.toStdString();
    }
}

}  // namespace
