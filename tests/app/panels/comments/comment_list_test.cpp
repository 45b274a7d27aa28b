// The Comments panel: cards grouped by page as the pages list their annotations, following
// additions, deletions (and their undoing) and page events of its own document only, the
// delete button, selecting a card, collapsing groups and the search.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <memory>
#include <string>

#include "IPDF_Annot.h"
#include "IPDF_Page.h"
#include "annotations/AnnotEdits.h"
#include "app/view/view_test_support.h"
#include "panels/comments/CommentsPanel.h"
#include "panels/comments/CommentCards.h"
#include "panels/comments/CommentFilePrompts.h"
#include "panels/comments/CommentPanelHeader.h"
#include "panels/navpanel/NavigationPanel.h"
#include "panels/navpanel/NavPanelIds.h"
#include "base/resources/StringTable.h"
#include "document/PdfDocument.h"
#include "base/lang/LanguageLayer.h"
#include "base/settings/Settings.h"
#include "base/settings/SettingsTable.h"
#include "support/test_env.h"
#include "support/tool_run.h"
#include "support/when_dialog_shows.h"
#include "ui/ThemeManager.h"
#include "ui/kit/SkinnedEdit.h"
#include "view/PdfView.h"
#include "frame/ReadingPane.h"
#include "view/PageViewItem.h"
#include "document/UndoManager.h"

namespace {

namespace fs = std::filesystem;

// Its comments are on a single page and make three cards: "This is a text annotation.", "Highlight
// comment" and "Hello world!".
constexpr char kAnnotated[] = "024-annotations/annotated_pdf.pdf";
// Has no comments of its own, so a test knows every card that should appear.
constexpr char kFourPages[] = "004-pdflatex-4-pages/pdflatex-4-pages.pdf";
// The id by which the header's button row finds its Sort button.
constexpr int kSort = 34336;

// Answers the export and import questions as a test sets them.
class ScriptedFilePrompts final : public CommentFilePrompts {
public:
    // The failures are kept in the test's own vector, because the list takes ownership of the
    // prompts.
    explicit ScriptedFilePrompts(std::vector<QString>* failures) : failures_(failures) {}
    // Serves as the answer to both questions, export and import.
    QString path;
    QString AskExportPath(QWidget*) override { return path; }
    QString AskImportPath(QWidget*) override { return path; }
    void ReportFailure(QWidget*, const QString& message) override { failures_->push_back(message); }

private:
    std::vector<QString>* failures_;
};

// Services whose page items are those of the window's page view, as the program's are.
class PageServices final : public view_test::QuietServices {
public:
    // Stays null while the document and its pane are being made; until then PageItem answers with
    // null.
    ReadingPane* view = nullptr;
    PageItemInterface* PageItem(PdfDocument*, int index) override {
        return view ? view->PageView()->GetPageItem(index) : nullptr;
    }
};

// One open document in its own document window.
struct CommentWindow {
    // Members are destroyed from the last to the first: the pane goes before the document it
    // shows, and the services, which both were given, go last. Keep this order.
    PageServices services;
    fs::path file;
    std::unique_ptr<PdfDocument> document;
    std::unique_ptr<ReadingPane> view;
};

// The file opened in a document window of its own, from a private copy.
std::unique_ptr<CommentWindow> OpenCopy(const fs::path& source) {
    view_test::StartQtEngineAndTheme();
    auto window = std::make_unique<CommentWindow>();
    // A copy in a new folder, so saving a test's changes never reaches the shared documents.
    window->file = pelcaro_test::NewTempFolder("comments") / source.filename();
    pelcaro_test::CopyWritable(source, window->file);
    window->document = view_test::OpenDocument(QString::fromStdString(window->file.string()), window->services);
    // A document that did not open gives a window without a pane, so callers check the document
    // before they use the view.
    if (!window->document)
        return window;
    window->view = std::make_unique<ReadingPane>(window->document.get(), window->services.host);
    // From here on PageItem can reach the page view; it is set before the first update.
    window->services.view = window->view.get();
    window->view->resize(1100, 800);
    window->view->show();
    window->view->OnInitialUpdate();
    return window;
}

class CommentListTest : public ::testing::Test {
protected:
    void SetUp() override {
        PELCARO_REQUIRE_CORPUS();
        view_test::StartQtEngineAndTheme();
        Settings settings;
        // The navigation panel starts open on Thumbnails, so the Comments list is not filled until
        // a test asks for it and annotations can be added first.
        settings.Write(setting::kNavPanelExpanded, 1);
        settings.Write(setting::kNavPanelCurrentButton, nav_panel::kThumbnails);
    }

    void Open(const fs::path& file) {
        // The new window is complete before the old one is destroyed. In a test that opens twice,
        // list, card and annotation pointers from the first window are dead after this call.
        window_ = OpenCopy(file);
        ASSERT_TRUE(window_->document);
    }

    // Opens the Comments panel and waits until the list has read every page.
    CommentsPanel* ShowComments() {
        NavigationPanel* panel = window_->view->NavPanel();
        EXPECT_TRUE(panel->OnCommand(nav_panel::kComments));
        CommentsPanel* list = panel->CommentsView();
        EXPECT_NE(list, nullptr);
        // An ASSERT cannot be used in a function that returns a value, so null is passed on and
        // each test checks it.
        if (list) {
            EXPECT_TRUE(list->isVisible());
            // The list fills in ticks of the event loop, so the wait has to keep that loop
            // running.
            EXPECT_TRUE(QTest::qWaitFor([list] { return !list->IsLoading(); }));
        }
        return list;
    }

    PageViewItem* Item(int page) { return window_->view->PageView()->GetPageItem(page); }
    IPDF_AnnotList* List(int page) { return Item(page)->GetPage()->GetAnnotList(); }

    // Writes straight into the page's annotation list and tells nobody. Before the panel is shown
    // that is enough, since filling reads the pages; with the list already filled, a test also
    // calls TellAnnotationAdded.
    IPDF_Annot* Add(int page, int type, const char* text) {
        IPDF_Annot* annotation = List(page)->CreateAnnot(type);
        annotation->SetRect({100, 500, 200, 560});
        annotation->SetContentsUtf8(text, false);
        return annotation;
    }

    // Zero-based page numbers in the order the groups stand in the list, so comparing the vectors
    // checks order as well as content.
    static std::vector<int> Pages(const CommentsPanel& list) {
        std::vector<int> pages;
        for (int i = 0; i < list.GroupCount(); ++i)
            pages.push_back(list.Group(i).page);
        return pages;
    }

    // Reads the texts through the cards' annotations, so each annotation must still be alive.
    static std::vector<QString> Texts(const CommentPageGroup& group) {
        std::vector<QString> texts;
        for (const auto& card : group.cards)
            texts.push_back(CommentText(card->annotation));
        return texts;
    }

    static void Click(QWidget* widget, QPoint at) {
        QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, at);
    }

    // The card's rectangle is moved by the scroll offset to get the point in the widget. That
    // point is worked out first, because the click may destroy the card the reference names. The
    // pointer goes there before the press, as a user's would.
    void ClickDelete(CommentsPanel* list, const CommentCard& card) {
        const QPoint at = list->DeleteBoxRect(card).translated(0, list->Offset()).center();
        QTest::mouseMove(list, at);
        Click(list, at);
    }

    std::unique_ptr<CommentWindow> window_;
};

TEST_F(CommentListTest, GroupsArePagesWithCommentsAndCardsFollowThePagesLists) {
    Open(pelcaro_test::CorpusDir() / kFourPages);
    // The third page gets its comment first, so the expected order 0, 2 can come from the page
    // order alone.
    Add(2, kAnnotSquare, "third page");
    Add(0, kAnnotText, "first note");
    Add(0, kAnnotLink, "a link");
    IPDF_Annot* callout = Add(0, kAnnotFreeText, "callout");
    // The intent decides the picture of a free text: 2 selects image 14, as checked below.
    callout->SetFreeTextIntent(2);
    CommentsPanel* list = ShowComments();
    ASSERT_NE(list, nullptr);

    // The second and fourth pages have no comments and so no group; the link on the first page
    // makes no card.
    EXPECT_EQ(Pages(*list), (std::vector<int>{0, 2}));
    EXPECT_EQ(Texts(list->Group(0)), (std::vector<QString>{"first note", "callout"}));
    EXPECT_EQ(list->Group(0).cards[1]->typeImage, ThemeManager::GetInstance()->GetPanelAnnotationToolIcon(14));
    // Groups stack from the top, each card below its page header, one under the other.
    const CommentPageGroup& first = list->Group(0);
    EXPECT_EQ(first.rect.top(), CommentsPanel::kListTop);
    // Cards are placed in the same coordinates as their group, which starts with its header.
    EXPECT_EQ(first.cards[0]->rect.top(), first.rect.top() + CommentPageGroup::kHeaderHeight);
    EXPECT_GT(first.cards[1]->rect.top(), first.cards[0]->rect.bottom());
    EXPECT_GT(list->Group(1).rect.top(), first.rect.bottom());

    // A comment on a page without one gets its page's group, in page order.
    IPDF_Annot* second = Add(1, kAnnotInk, "second page");
    // The list is already filled, so it learns of the new annotation from this notice and puts a
    // group between the two it has.
    TellAnnotationAdded(Item(1), second);
    EXPECT_EQ(Pages(*list), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(window_->view->NavPanel()->Header(nav_panel::kComments)->Row()->Find(kSort)->enabled);
}

TEST_F(CommentListTest, TheDeleteButtonRemovesTheCardWithItsAnnotationAndUndoBringsItBack) {
    Open(pelcaro_test::CorpusDir() / kAnnotated);
    CommentsPanel* list = ShowComments();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GroupCount(), 1);
    ASSERT_EQ(list->Group(0).cards.size(), 3u);
    // Kept apart from the card, which the deletion destroys, so that the page's list can still be
    // asked about it.
    IPDF_Annot* highlight = list->Group(0).cards[1]->annotation;

    ClickDelete(list, *list->Group(0).cards[1]);
    // A negative index means that the page no longer lists the annotation.
    EXPECT_LT(List(0)->IndexOf(highlight), 0);
    EXPECT_EQ(Texts(list->Group(0)), (std::vector<QString>{"This is a text annotation.", "Hello world!"}));

    // Undoing must reach the list as well as the page; the card comes back without the panel being
    // shown anew.
    window_->document->GetUndoManager()->Undo();
    ASSERT_EQ(list->GroupCount(), 1);
    EXPECT_EQ(list->Group(0).cards.size(), 3u);

    // Taking off the last comments leaves the empty list, whose picture shows.
    while (list->GroupCount() > 0)
        ClickDelete(list, *list->Group(0).cards[0]);
    EXPECT_EQ(List(0)->GetCount(), 0);
    EXPECT_FALSE(window_->view->NavPanel()->Header(nav_panel::kComments)->Row()->Find(kSort)->enabled);
    // The picture is judged by what was painted. A pixel near the lower left corner gives the
    // background, and every fourth pixel across the picture's rectangle is compared with it; more
    // than 20 that differ mean something was drawn.
    const QImage shown = list->grab().toImage();
    const QColor background = shown.pixelColor(2, shown.height() - 2);
    int drawn = 0;
    for (int y = list->PictureRect().top(); y <= list->PictureRect().bottom(); y += 4)
        for (int x = list->PictureRect().left(); x <= list->PictureRect().right(); x += 4)
            drawn += shown.pixelColor(x, y) != background;
    EXPECT_GT(drawn, 20);
}

TEST_F(CommentListTest, ARefusedDeletionKeepsTheCard) {
    const fs::path locked = pelcaro_test::NewTempFolder("comments-locked") / "locked.pdf";
    // The encrypted copy forbids changing the document and its annotations, which is what makes
    // the deletion fail.
    ASSERT_EQ(pelcaro_test::RunTool({"qpdf", "--encrypt", "", "owner-secret", "256", "--modify=none", "--annotate=n",
                                     "--", (pelcaro_test::CorpusDir() / kAnnotated).string(), locked.string()}),
              0);
    Open(locked);
    CommentsPanel* list = ShowComments();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GroupCount(), 1);
    IPDF_Annot* first = list->Group(0).cards[0]->annotation;

    // Has to exist before the click: the refusal opens a modal dialog, and the click would not
    // return until something closed it.
    pelcaro_test::ModalCloser closer;
    ClickDelete(list, *list->Group(0).cards[0]);
    EXPECT_EQ(closer.closed, 1);
    // Both sides have to agree after a refusal: the page still lists the annotation and the list
    // still has its three cards.
    EXPECT_GE(List(0)->IndexOf(first), 0);
    ASSERT_EQ(list->GroupCount(), 1);
    EXPECT_EQ(list->Group(0).cards.size(), 3u);
}

TEST_F(CommentListTest, AClickSelectsTheAnnotationAndShowsItsPage) {
    Open(pelcaro_test::CorpusDir() / kFourPages);
    // The comment is on the last page, so reaching page index 3 can only be due to the click.
    Add(3, kAnnotSquare, "last page");
    CommentsPanel* list = ShowComments();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GroupCount(), 1);
    const CommentCard& card = *list->Group(0).cards[0];
    Click(list, QPoint(card.rect.left() + 20, card.rect.bottom() - 8));

    EXPECT_EQ(list->SelectedCard(), &card);
    // The selection is asked of the document, not of the list, so this shows that the click
    // reached the page view's selection too.
    const std::vector<SelectedAnnotationEntry> selected = SelectedAnnotations(window_->document.get());
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0].annotation, card.annotation);
    EXPECT_EQ(window_->view->PageView()->CurrentPage(), 3);
}

TEST_F(CommentListTest, PageEventsOfOtherDocumentsLeaveTheListAlone) {
    Open(pelcaro_test::CorpusDir() / kAnnotated);
    // Opened with the same services, so both documents share one host and the list hears the
    // events of both.
    std::unique_ptr<PdfDocument> other = view_test::OpenDocument(
        QString::fromStdString((pelcaro_test::CorpusDir() / kFourPages).string()), window_->services);
    ASSERT_TRUE(other);
    CommentsPanel* list = ShowComments();
    ASSERT_NE(list, nullptr);
    const CommentCard& card = *list->Group(0).cards[0];
    Click(list, QPoint(card.rect.left() + 20, card.rect.bottom() - 8));
    // The selection is the marker for the rest of the test: reading the pages again drops it, so a
    // card that is still selected means the list was left alone.
    ASSERT_NE(list->SelectedCard(), nullptr);

    AppHostCore& host = window_->services.host;
    host.FireAfterRotatePage(other.get(), 0, 90);
    host.FireAfterInsertPages(other.get(), 0, 1);
    EXPECT_EQ(list->GroupCount(), 1);
    EXPECT_NE(list->SelectedCard(), nullptr);

    // Its own document's rotation reads the pages again.
    host.FireAfterRotatePage(window_->document.get(), 0, 90);
    EXPECT_EQ(list->GroupCount(), 1);
    // The group count is 1 in either case; the lost selection is what tells that the cards were
    // made anew.
    EXPECT_EQ(list->SelectedCard(), nullptr);
}

TEST_F(CommentListTest, PageChangesWhileHiddenEmptyTheListUntilItIsShownAgain) {
    Open(pelcaro_test::CorpusDir() / kFourPages);
    Add(0, kAnnotSquare, "first");
    Add(3, kAnnotSquare, "last");
    NavigationPanel* panel = window_->view->NavPanel();
    // ShowComments is not used because it waits until the list is full, and this test needs it
    // half filled.
    ASSERT_TRUE(panel->OnCommand(nav_panel::kComments));
    CommentsPanel* list = panel->CommentsView();
    ASSERT_NE(list, nullptr);
    // The list is still filling when another panel is chosen and pages are inserted.
    ASSERT_TRUE(list->IsLoading());
    panel->OnCommand(nav_panel::kThumbnails);
    // Just the event is fired and the document keeps its four pages, which is why the comments are
    // found on pages 0 and 3 again below.
    window_->services.host.FireAfterInsertPages(window_->document.get(), 1, 1);
    // Stopped, no tick of the filling is left to add a group, whatever else runs.
    ASSERT_FALSE(list->IsLoading());
    // Gives a leftover tick the chance to run; it would add a group and fail the next check.
    QCoreApplication::processEvents();
    EXPECT_EQ(list->GroupCount(), 0);

    panel->OnCommand(nav_panel::kComments);
    ASSERT_TRUE(QTest::qWaitFor([list] { return !list->IsLoading(); }));
    EXPECT_EQ(Pages(*list), (std::vector<int>{0, 3}));
}

TEST_F(CommentListTest, CollapsingAGroupMovesTheNextUpAndAResizeKeepsIt) {
    Open(pelcaro_test::CorpusDir() / kFourPages);
    Add(0, kAnnotSquare, "one");
    Add(0, kAnnotSquare, "two");
    Add(1, kAnnotSquare, "three");
    CommentsPanel* list = ShowComments();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GroupCount(), 2);
    // Measured before the click, since collapsing takes exactly this height away from the next
    // group's position.
    const int cardsHeight = list->Group(0).CardsHeight();
    const int nextTop = list->Group(1).rect.top();

    Click(list, list->ChevronRect(list->Group(0)).center());
    EXPECT_FALSE(list->Group(0).expanded);
    EXPECT_EQ(list->Group(1).rect.top(), nextTop - cardsHeight);
    // QRect::bottom() is the last row inside the rectangle, so adding 2 leaves a gap of one pixel:
    // a header from 0 to 29 puts the next group at 31.
    EXPECT_EQ(list->Group(1).rect.top(), list->Group(0).HeaderRect().bottom() + 2);

    // A new width lays the cards out again, and the collapsed state has to survive that.
    list->resize(list->width() - 40, list->height());
    EXPECT_FALSE(list->Group(0).expanded);
    EXPECT_EQ(list->Group(1).rect.top(), list->Group(0).HeaderRect().bottom() + 2);

    Click(list, list->ChevronRect(list->Group(0)).center());
    // Opened again, the next group follows the whole group and not its header alone.
    EXPECT_EQ(list->Group(1).rect.top(), list->Group(0).rect.bottom() + 2);
}

TEST_F(CommentListTest, TheSearchShowsTheCommentsHoldingTheTextAndTheClearMarkAll) {
    Open(pelcaro_test::CorpusDir() / kAnnotated);
    CommentsPanel* list = ShowComments();
    ASSERT_NE(list, nullptr);
    auto* header = static_cast<CommentPanelHeader*>(window_->view->NavPanel()->Header(nav_panel::kComments));
    struct Case {
        const char* text;
        std::vector<QString> found;
    };
    // "WORLD" shows that case does not matter, and "comment" that part of a text is enough.
    const Case cases[] = {
        {"WORLD", {"Hello world!"}},
        {"comment", {"Highlight comment"}},
        // Every comment holds one of these letters, none of them all in this order.
        {"tow", {}},
    };
    for (const Case& c : cases) {
        header->SearchBox()->setText(QString::fromLatin1(c.text));
        // The search starts with the Return key; setting the text alone is not relied on.
        QTest::keyClick(header->SearchBox(), Qt::Key_Return);
        EXPECT_TRUE(list->IsSearching()) << c.text;
        std::vector<QString> found;
        for (const auto& card : list->FoundCards())
            found.push_back(CommentText(card->annotation));
        // The texts are compared in order and in number, so one card too many fails as well.
        EXPECT_EQ(found, c.found) << c.text;
    }
    // The clear mark has to end the search and empty the box together, or the box would show a
    // text that no longer filters.
    Click(header, header->ClearMarkRect().center());
    EXPECT_FALSE(list->IsSearching());
    EXPECT_TRUE(header->SearchBox()->text().isEmpty());
}

// Whatever takes an annotation off its page behind the list's back (a redaction, a plugin
// calling the engine, a clean-up of the whole page), the list drops its card before it reads
// the cards again: when it is shown again after the Thumbnails, and while it stays on screen.
TEST_F(CommentListTest, AnnotationsTheEngineTookOffTheirPageLeaveTheList) {
    // Each entry is a lambda without captures, which converts to a plain function pointer. The
    // last one ignores the annotation and empties the page.
    const struct {
        const char* removal;
        void (*remove)(IPDF_AnnotList& list, IPDF_Annot* annotation);
        int cardsLeft;
    } removals[] = {
        {"redaction", [](IPDF_AnnotList& list, IPDF_Annot* annotation) { list.RemoveRedacted(annotation); }, 2},
        {"engine call", [](IPDF_AnnotList& list, IPDF_Annot* annotation) { list.Remove(annotation); }, 2},
        {"every annotation", [](IPDF_AnnotList& list, IPDF_Annot*) { list.RemoveAll(); }, 0},
    };
    for (const auto& removal : removals) {
        for (const bool hidden : {true, false}) {
            SCOPED_TRACE(std::string(removal.removal) + (hidden ? ", list hidden" : ", list shown"));
            // A new copy for every combination, since each removal spoils the document for the
            // next.
            Open(pelcaro_test::CorpusDir() / kAnnotated);
            CommentsPanel* list = ShowComments();
            ASSERT_NE(list, nullptr);
            ASSERT_EQ(list->GroupCount(), 1);
            ASSERT_EQ(list->Group(0).cards.size(), 3u);
            // Taken while the list is full. After the removal it must not be used again, as the
            // page may have destroyed the annotation.
            IPDF_Annot* leaving = list->Group(0).cards[1]->annotation;
            NavigationPanel* panel = window_->view->NavPanel();
            if (hidden) {
                ASSERT_TRUE(panel->OnCommand(nav_panel::kThumbnails));
            }
            // Goes to the engine's list directly, with no notice from this test to the panel, so
            // the list has to find out for itself.
            removal.remove(*List(0), leaving);
            if (hidden) {
                ASSERT_TRUE(panel->OnCommand(nav_panel::kComments));
            }
            ASSERT_TRUE(list->isVisible());
            // Painting and the mouse move both make the list work with its cards, so one that
            // still points to a removed annotation would be read here.
            list->grab();
            QTest::mouseMove(list, list->rect().center());
            // With all annotations gone there may be no group left to ask, so the count is then
            // taken as 0.
            const int cards = list->GroupCount() == 0 ? 0 : static_cast<int>(list->Group(0).cards.size());
            EXPECT_EQ(cards, removal.cardsLeft);
            for (int i = 0; i < list->GroupCount(); ++i) {
                for (const auto& card : list->Group(i).cards) {
                    EXPECT_GE(List(list->Group(i).page)->IndexOf(card->annotation), 0);
                    EXPECT_GT(card->rect.height(), CommentsPanel::kCardExtra) << "the card is laid out";
                }
            }
        }
    }
}

// The intent is set after creation and left alone where the table says -1, so one type can appear
// with several pictures. A free text has image 12, 14 or 13 for intent 1, 2 or none, and a line
// has 17 with a measure intent and 5 without.
TEST(CommentCardsTest, TypesShowTheirPicturesAndLinksAndPopupsAreNotListed) {
    PELCARO_REQUIRE_CORPUS();
    auto window = OpenCopy(pelcaro_test::CorpusDir() / kFourPages);
    ASSERT_TRUE(window->document);
    IPDF_AnnotList* list = window->view->PageView()->GetPageItem(0)->GetPage()->GetAnnotList();
    struct Case {
        int type;
        int freeTextIntent;  // -1: not set
        int measureIntent;   // -1: not set
        int image;
    };
    const Case cases[] = {
        {kAnnotText, -1, -1, 11},     {kAnnotFreeText, 1, -1, 12},  {kAnnotFreeText, 2, -1, 14},
        {kAnnotFreeText, -1, -1, 13}, {kAnnotLine, -1, 1, 17},      {kAnnotLine, -1, -1, 5},
        {kAnnotSquare, -1, -1, 7},    {kAnnotCircle, -1, -1, 8},    {kAnnotPolygon, -1, 3, 19},
        {kAnnotPolygon, -1, -1, 9},   {kAnnotPolyLine, -1, 2, 18},  {kAnnotPolyLine, -1, -1, 10},
        {kAnnotInk, -1, -1, 15},      {kAnnotHighlight, -1, -1, 1}, {kAnnotUnderline, -1, -1, 2},
        {kAnnotStrikeOut, -1, -1, 3}, {kAnnotStamp, -1, -1, 0},
    };
    for (const Case& c : cases) {
        // The annotations stay on the page after their turn, which the count at the end relies on.
        IPDF_Annot* annotation = list->CreateAnnot(c.type);
        ASSERT_NE(annotation, nullptr) << c.type;
        if (c.freeTextIntent >= 0)
            annotation->SetFreeTextIntent(c.freeTextIntent);
        if (c.measureIntent >= 0)
            annotation->SetMeasureIntent(c.measureIntent);
        EXPECT_EQ(CommentTypeImage(annotation), c.image) << c.type;
        EXPECT_TRUE(IsListedAnnotation(annotation)) << c.type;
    }
    EXPECT_FALSE(IsListedAnnotation(list->CreateAnnot(kAnnotLink)));
    EXPECT_FALSE(IsListedAnnotation(list->CreateAnnot(kAnnotPopup)));
    // All 17 from the table are listed, while the link and the popup created last add nothing.
    EXPECT_EQ(ListedAnnotations(list).size(), std::size(cases));
}

TEST(CommentCardsTest, ThePanelsTextsComeFromTheStringTable) {
    view_test::StartQtEngineAndTheme();
    // The title takes a zero-based page and shows it counted from 1.
    EXPECT_EQ(CommentPageTitle(2), QStringLiteral("Page 3"));
    const std::pair<unsigned, const char*> texts[] = {
        {strings::kNoComment, "No Comment"},         {strings::kSortComments, "Sort"},
        {strings::kExpandAllComments, "Expand all"}, {strings::kCollapseAllComments, "Collapse all"},
        {strings::kSearchComment, "Search comment"},
    };
    for (const auto& [id, text] : texts)
        EXPECT_EQ(ResourceString(id), QString::fromLatin1(text)) << id;
}

TEST_F(CommentListTest, SortPutsTheNewestCommentFirstAndAgainGivesThePageOrder) {
    Open(pelcaro_test::CorpusDir() / kFourPages);
    // Created neither in date order nor in its reverse, so both orders after the clicks can be
    // told apart from the order of creation.
    Add(0, kAnnotText, "middle")->SetDate("D:20200601120000", 0);
    Add(0, kAnnotText, "undated");
    Add(0, kAnnotText, "oldest")->SetDate("D:20190101120000", 0);
    Add(0, kAnnotText, "newest")->SetDate("D:20210301120000", 0);
    CommentsPanel* list = ShowComments();
    ASSERT_NE(list, nullptr);
    auto* header = static_cast<CommentPanelHeader*>(window_->view->NavPanel()->Header(nav_panel::kComments));
    // The point is kept for both clicks, as the second press of the same button turns sorting off.
    const QPoint sort = header->Row()->Find(kSort)->rect.center();
    Click(header, sort);
    EXPECT_TRUE(list->IsSortedByDate());
    // A comment without a date comes after all dated ones.
    EXPECT_EQ(Texts(list->Group(0)), (std::vector<QString>{"newest", "middle", "oldest", "undated"}));
    // A comment added while sorted takes its place by date.
    IPDF_Annot* added = Add(0, kAnnotText, "added");
    // The date is set before the list is told, because the list places the card when the notice
    // comes. January 2020 falls between June 2020 and January 2019.
    added->SetDate("D:20200101120000", 0);
    TellAnnotationAdded(Item(0), added);
    EXPECT_EQ(Texts(list->Group(0)), (std::vector<QString>{"newest", "middle", "added", "oldest", "undated"}));
    Click(header, sort);
    // Back in page order the late comment is last, so sorting changed the cards and not the page's
    // own list.
    EXPECT_EQ(Texts(list->Group(0)), (std::vector<QString>{"middle", "undated", "oldest", "newest", "added"}));
}

TEST_F(CommentListTest, ExportedCommentsAreImportedIntoAnotherDocumentAsOneUndoStep) {
    std::vector<QString> failures;
    const fs::path exported = pelcaro_test::NewTempFolder("comment-file") / "comments.xml";
    Open(pelcaro_test::CorpusDir() / kAnnotated);
    CommentsPanel* list = ShowComments();
    ASSERT_NE(list, nullptr);
    // Copied as strings, because opening the second document destroys the first window and its
    // annotations.
    const std::vector<QString> texts = Texts(list->Group(0));
    auto prompts = std::make_unique<ScriptedFilePrompts>(&failures);
    // The path is set before the prompts are moved into the list; this pointer is empty
    // afterwards.
    prompts->path = QString::fromStdString(exported.string());
    list->SetFilePrompts(std::move(prompts));
    list->ExportComments();
    ASSERT_TRUE(fs::exists(exported));
    EXPECT_TRUE(failures.empty());

    Open(pelcaro_test::CorpusDir() / kFourPages);
    list = ShowComments();
    ASSERT_NE(list, nullptr);
    // The target starts without comments, so whatever is listed after the import came from the
    // file.
    ASSERT_EQ(list->GroupCount(), 0);
    prompts = std::make_unique<ScriptedFilePrompts>(&failures);
    prompts->path = QString::fromStdString(exported.string());
    list->SetFilePrompts(std::move(prompts));
    list->ImportComments();
    EXPECT_TRUE(failures.empty());
    ASSERT_EQ(list->GroupCount(), 1);
    EXPECT_EQ(Texts(list->Group(0)), texts);
    EXPECT_TRUE(window_->document->IsModified());
    // Three comments are imported but counted as one step, so a single Undo takes them all away
    // and a single Redo brings them back.
    EXPECT_EQ(window_->document->GetUndoManager()->GetCount(), 1);

    window_->document->GetUndoManager()->Undo();
    EXPECT_EQ(list->GroupCount(), 0);
    window_->document->GetUndoManager()->Redo();
    EXPECT_EQ(list->GroupCount(), 1);

    // The saved file holds the comments on its first page.
    ASSERT_EQ(window_->document->Save(), 1);
    std::string shown;
    // The qdf form without object streams leaves the contents uncompressed, and "-" sends it to
    // standard output, so the comments can be searched for as plain text.
    pelcaro_test::RunTool({"qpdf", "--qdf", "--object-streams=disable", window_->file.string(), "-"}, &shown);
    for (const QString& text : texts)
        EXPECT_NE(shown.find(text.toStdString()), std::string::npos) << text.toStdString();
}

TEST_F(CommentListTest, AnUnreadableCommentFileIsReportedAndChangesNothing) {
    const fs::path folder = pelcaro_test::NewTempFolder("bad-comment-file");
    Open(pelcaro_test::CorpusDir() / kAnnotated);
    CommentsPanel* list = ShowComments();
    ASSERT_NE(list, nullptr);
    std::vector<QString> failures;
    auto prompts = std::make_unique<ScriptedFilePrompts>(&failures);
    // A plain pointer kept before ownership passes to the list, so that the path can be changed
    // for every file.
    ScriptedFilePrompts* answers = prompts.get();
    list->SetFilePrompts(std::move(prompts));
    // A good export whose comments all name a page this document does not have.
    answers->path = QString::fromStdString((folder / "good.xml").string());
    list->ExportComments();
    std::string good = pelcaro_test::ReadFile(folder / "good.xml");
    // Without this check a changed file format would leave the replacement with nothing to do, and
    // the case below would import a good file.
    ASSERT_NE(good.find("PageIndex=\"0\""), std::string::npos);
    std::string elsewhere = good;
    // The 13 characters are the whole of PageIndex="0". The new text does not contain that
    // sequence, so searching on from the same place finds the next one and the loop ends.
    for (std::size_t at = elsewhere.find("PageIndex=\"0\""); at != std::string::npos;
         at = elsewhere.find("PageIndex=\"0\"", at))
        elsewhere.replace(at, 13, "PageIndex=\"40\"");

    const std::vector<std::pair<const char*, std::string>> files = {
        {"not xml", "%PDF-1.4 this is no comment file"},
        {"foreign xml", "<?xml version=\"1.0\"?><html><body>hello</body></html>"},
        {"pages outside the document", elsewhere},
        {"missing", ""},
    };
    const int cards = static_cast<int>(list->Group(0).cards.size());
    for (const auto& [name, content] : files) {
        SCOPED_TRACE(name);
        const fs::path file = folder / (std::string(name) + ".xml");
        // The "missing" case has no content and so gets no file: its path leads to nothing.
        if (!content.empty())
            pelcaro_test::WriteFile(file, content);
        // Emptied for each file, so one message per import can be demanded.
        failures.clear();
        answers->path = QString::fromStdString(file.string());
        list->ImportComments();
        ASSERT_EQ(failures.size(), 1u);
        // All four cases give the same message, with the path of the file in it.
        EXPECT_EQ(failures[0], LoadLangString(strings::kCommentImportUnreadable).arg(answers->path));
        EXPECT_EQ(static_cast<int>(list->Group(0).cards.size()), cards);
        // Neither a changed flag nor an undo step may be left behind, so a failed import cannot be
        // undone into something else.
        EXPECT_FALSE(window_->document->IsModified());
        EXPECT_EQ(window_->document->GetUndoManager()->GetCount(), 0);
    }
}

}  // namespace
