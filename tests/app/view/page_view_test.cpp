// The page view driven without a window on the screen: which pages the viewer asks for as
// the view moves, the fit scales, Ctrl+wheel zoom from touchpad fractions, the current page
// after a deletion, page keys of the Hand tool and queued bursts of them, double clicks
// reaching the tool, and undo.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "IPDF_Annot.h"
#include "IPDF_Creator.h"
#include "IPDF_FormFill.h"
#include "IPDF_Page.h"
#include "IPDF_PageObject.h"
#include "IPDF_Viewer.h"
#include "app/view/view_test_support.h"
#include "base/settings/ViewHistory.h"
#include "base/host/ToolInterface.h"
#include "commands/CommandRouter.h"
#include "support/engine_handles.h"
#include "support/pdf_builder.h"
#include "support/test_env.h"
#include "toolbars/strip/TabToolStrip.h"
#include "view/PdfView.h"
#include "document/UndoManager.h"
#include "view/ViewGeometry.h"
#include "view/forms/FormFiller.h"

namespace {

constexpr float kPointsToPixels = 96.0f / 72.0f;
constexpr int kMargin = 8;

// A document of letter pages, each with its number in large print at its top left.
std::filesystem::path NumberedPages(int count) {
    pelcaro_test::PdfBuilder builder;
    for (int i = 0; i < count; ++i) {
        pelcaro_test::TestPage page;
        page.texts.push_back({72, 700, 48, "Page " + std::to_string(i + 1)});
        builder.AddPage(page);
    }
    return builder.WriteTo(pelcaro_test::NewTempFolder("view") / ("pages-" + std::to_string(count) + ".pdf"));
}

// Pages like NumberedPages, each with a red square of 10 points whose lower-left corner lies
// at (400, 600).
std::filesystem::path MarkedPages(int count) {
    pelcaro_test::PdfBuilder builder;
    for (int i = 0; i < count; ++i) {
        pelcaro_test::TestPage page;
        page.texts.push_back({72, 700, 48, "Page " + std::to_string(i + 1)});
        page.extraContent = "1 0 0 rg 400 600 10 10 re f";
        builder.AddPage(page);
    }
    return builder.WriteTo(pelcaro_test::NewTempFolder("view") / ("marked-" + std::to_string(count) + ".pdf"));
}

// The centre of the red pixels of the picture; (-1, -1) when there are none.
QPointF RedCentre(const QImage& image) {
    double x = 0;
    double y = 0;
    int count = 0;
    for (int row = 0; row < image.height(); ++row) {
        for (int column = 0; column < image.width(); ++column) {
            const QRgb pixel = image.pixel(column, row);
            if (qRed(pixel) > 200 && qGreen(pixel) < 80 && qBlue(pixel) < 80) {
                x += column;
                y += row;
                ++count;
            }
        }
    }
    return count ? QPointF(x / count + 0.5, y / count + 0.5) : QPointF(-1, -1);
}

class RecordingTool : public ToolInterface {
public:
    std::vector<std::string> events;

    void SetHost(AppHost*) override {}
    void Release() override {}
    const char* GetName() override { return "Recorder"; }
    void Activate(int) override {}
    void Deactivate(ToolInterface*) override {}
    int OnLButtonDown(PageViewItem*, uint32_t, IntPoint*) override { return Record("down"); }
    int OnLButtonDblClk(PageViewItem*, uint32_t, IntPoint*) override { return Record("double"); }
    void CommitEdit() override { Record("told"); }

private:
    int Record(const char* event) {
        events.emplace_back(event);
        return 1;
    }
};

// Counts the paints of the object it filters.
class PaintCounter : public QObject {
public:
    int count = 0;

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

class RecordingStep : public UndoAction {
public:
    explicit RecordingStep(std::vector<std::string>* log) : log_(log) {}
    void Release() override { delete this; }
    QString GetName() const override { return QStringLiteral("Step"); }
    void Undo() override { log_->emplace_back("undo"); }
    void Redo() override { log_->emplace_back("redo"); }
    void Refresh() override {}

private:
    std::vector<std::string>* log_;
};

class PageViewTest : public testing::Test {
protected:
    static void SetUpTestSuite() { view_test::StartQtEngineAndTheme(); }

    PageViewTest() { services_.host.InstallDefaultHandlers(); }

    void Open(const std::filesystem::path& path, QSize size, ViewHistory* history = nullptr) {
        view_.reset();
        document_.reset();
        document_ = view_test::OpenDocument(QString::fromStdString(path.string()), services_);
        ASSERT_TRUE(document_);
        view_ = std::make_unique<PdfView>(document_.get(), services_.host);
        view_->SetViewHistory(history);
        view_->resize(size);
        view_->OnInitialUpdate();
        RenderFully();
    }

    void TearDown() override {
        view_.reset();
        document_.reset();
    }

    QImage RenderFully() { return view_test::RenderToTheEnd(*view_); }

    std::vector<int> BoundPages() const {
        std::vector<int> bound;
        for (int i = 0; i < view_->PageItemCount(); ++i) {
            if (view_->PeekPageItem(i) && view_->PeekPageItem(i)->HasPage())
                bound.push_back(i);
        }
        return bound;
    }

    void Wheel(QPoint at, int delta, Qt::KeyboardModifiers modifiers) {
        QWheelEvent event(QPointF(at), QPointF(view_->mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view_.get(), &event);
    }

    view_test::QuietServices services_;
    std::unique_ptr<PdfDocument> document_;
    std::unique_ptr<PdfView> view_;
};

// Every visible page whose number is in view shows ink: the number is printed in the top
// fifth of each page, and the rest of the page is blank.
void ExpectVisiblePagesRendered(PdfView& view, const QImage& image) {
    for (const uint32_t page : view.VisiblePages()) {
        PageViewItem* item = view.PeekPageItem(static_cast<int>(page));
        ASSERT_TRUE(item && item->HasPage()) << "page " << page << " is shown but was never loaded";
        const IntRect rect = item->GetRect(1);
        const QRect label =
            QRect(rect.left, rect.top, rect.right - rect.left, (rect.bottom - rect.top) / 5).intersected(image.rect());
        if (label.height() < (rect.bottom - rect.top) / 5)
            continue;
        int ink = 0;
        for (int y = label.top(); y <= label.bottom(); ++y) {
            for (int x = label.left(); x <= label.right(); ++x)
                ink += qGray(image.pixel(x, y)) < 96;
        }
        EXPECT_GT(ink, 0) << "page " << page << " shows no text";
    }
}

// The pages the viewer loaded through the view are the ones it showed; pages far away stay
// unloaded, and every visible page is drawn, after jumps and while the wheel scrolls.
TEST_F(PageViewTest, ViewerAsksForThePagesInView) {
    Open(NumberedPages(100), QSize(600, 400));
    const std::vector<uint32_t> first = view_->VisiblePages();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front(), 0u);
    EXPECT_LT(first.back(), 3u);
    for (const int page : BoundPages())
        EXPECT_LE(page, 2) << "page " << page << " was loaded but never shown";

    for (const int target : {50, 99, 10}) {
        view_->GoToPage(target, 1);
        const QImage image = RenderFully();
        const std::vector<uint32_t>& visible = view_->VisiblePages();
        ASSERT_FALSE(visible.empty());
        EXPECT_LE(visible.front(), static_cast<uint32_t>(target));
        EXPECT_GE(visible.back(), static_cast<uint32_t>(target));
        EXPECT_EQ(view_->CurrentPage(), target);
        ExpectVisiblePagesRendered(*view_, image);
    }
    const std::vector<int> bound = BoundPages();
    EXPECT_EQ(std::count_if(bound.begin(), bound.end(), [](int page) { return page > 12 && page < 48; }), 0);

    const int startPage = view_->CurrentPage();
    for (int step = 0; step < 12; ++step) {
        Wheel(QPoint(300, 200), -3 * 120, Qt::NoModifier);
        ExpectVisiblePagesRendered(*view_, RenderFully());
    }
    EXPECT_GT(view_->CurrentPage(), startPage + 2) << "the wheel moved down the document";
}

// Paging through a long file keeps only the pages around the reader bound, and a page given
// back draws as before when the reader returns to it. Idle, the view gives back every page out
// of view, except those something refers into: a text selection, an object a tool holds.
TEST_F(PageViewTest, PagesOutOfViewAreGivenBackAndDrawAgain) {
    constexpr int kPages = 40;
    constexpr size_t kMostKeptOutOfView = 16;  // the view's own bound
    constexpr int kReturnTo = 5;
    constexpr int kSelected = 12;
    constexpr int kObjectHeld = 20;
    constexpr int kIdleWaitLimitMs = 30000;  // far beyond the view's idle delay
    Open(MarkedPages(kPages), QSize(600, 400));

    QPointF firstCentre;
    IPDF_Page* heldPage = nullptr;
    IPDF_PageObject* heldObject = nullptr;
    for (int page = 0; page < kPages; ++page) {
        view_->GoToPage(page, 1);
        const QImage image = RenderFully();
        if (page == kReturnTo)
            firstCentre = RedCentre(image);
        if (page == kSelected)
            view_->GetPageItem(page)->SetTextSelection(0, 3);
        if (page == kObjectHeld) {
            heldPage = view_->GetPageItem(page)->GetPage();
            heldObject = heldPage->GetObject(0);
            ASSERT_NE(heldObject, nullptr);
        }
        EXPECT_LE(BoundPages().size(), kMostKeptOutOfView + view_->VisiblePages().size()) << "at page " << page;
    }
    ASSERT_GT(firstCentre.y(), 0);

    view_->GoToPage(kReturnTo, 1);
    EXPECT_FALSE(view_->PeekPageItem(kReturnTo)->HasPage()) << "the page was given back while far away";
    EXPECT_EQ(RedCentre(RenderFully()), firstCentre) << "a page loaded again draws where it drew before";

    // Idle, the view gives back what may go; the wait ends when it did.
    const auto onlyHeldPagesBound = [&] {
        for (const int page : BoundPages()) {
            const bool inView = std::find(view_->VisiblePages().begin(), view_->VisiblePages().end(),
                                          static_cast<uint32_t>(page)) != view_->VisiblePages().end();
            if (!inView && page != view_->CurrentPage() && page != kSelected && page != kObjectHeld)
                return false;
        }
        return true;
    };
    const QDeadlineTimer idleLimit(kIdleWaitLimitMs);
    while (!onlyHeldPagesBound() && !idleLimit.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(onlyHeldPagesBound()) << "pages out of view stayed bound while the view was idle";
    EXPECT_TRUE(view_->PeekPageItem(kSelected)->HasPage()) << "a page with a text selection stays";
    ASSERT_TRUE(view_->PeekPageItem(kObjectHeld)->HasPage()) << "a page whose object a tool holds stays";
    EXPECT_EQ(view_->PeekPageItem(kObjectHeld)->GetPage(), heldPage);
    EXPECT_EQ(heldPage->GetObjectIndex(heldObject), 0);

    view_->GoToPage(kObjectHeld + 1, 1);
    EXPECT_GT(RedCentre(RenderFully()).y(), 0) << "the view draws after the idle release";
}

TEST_F(PageViewTest, HistoryGivesTheFirstPlaceAndKeepsTheLastOne) {
    const std::filesystem::path file = NumberedPages(10);
    const QString path = QString::fromStdString(file.string());
    struct Case {
        int storedPage;
        float storedScale;
        int expectedPage;
    };
    for (const Case c : {Case{6, 125, 6}, Case{-3, 50, 0}}) {
        ViewHistory history;
        history.Update(ViewHistoryEntry{path, c.storedPage, 0, 792, c.storedScale, 1, 1});
        Open(file, QSize(500, 400), &history);
        EXPECT_EQ(view_->CurrentPage(), c.expectedPage);
        EXPECT_NEAR(view_->GetZoom() * 100, c.storedScale, 1e-4) << "the history keeps the zoom in percent";
        EXPECT_EQ(view_->VisiblePages().front(), static_cast<uint32_t>(c.expectedPage));

        view_->GoToPage(3, 1);
        RenderFully();
        view_.reset();
        ASSERT_NE(history.Find(path), nullptr);
        EXPECT_EQ(history.Find(path)->page, 3);
        EXPECT_NEAR(history.Find(path)->scale, c.storedScale, 1e-4);
        EXPECT_EQ(history.Find(path)->showMode, 1);
    }

    ViewHistory empty;
    Open(file, QSize(500, 400), &empty);
    EXPECT_EQ(view_->CurrentPage(), 0);
    EXPECT_NEAR(view_->GetZoom(), (500.0 - 2 * kMargin) / (612 * kPointsToPixels), 1e-4) << "no entry: fit width";
    view_.reset();
}

// A place the document can no longer show, or a zoom outside the presets, opens the document
// as if it had no history: its first page at fit width.
TEST_F(PageViewTest, HistoryThatDoesNotFitTheDocumentOpensAtTheDefault) {
    const std::filesystem::path file = NumberedPages(10);
    const QString path = QString::fromStdString(file.string());
    const double fitWidth = (500.0 - 2 * kMargin) / (612 * kPointsToPixels);
    struct Case {
        const char* what;
        int page;
        float left;
        float top;
        float scale;  // percent
    };
    const Case cases[] = {{"a page past the end", 10, 0, 792, 100},
                          {"a zoom above the presets", 2, 0, 792, 10000},
                          {"a zoom below the presets", 2, 0, 792, 5},
                          {"a point above the page", 2, 0, 5000, 3200},
                          {"a point left of the page", 2, -300, 700, 100}};
    for (const Case& c : cases) {
        ViewHistory history;
        history.Update(ViewHistoryEntry{path, c.page, c.left, c.top, c.scale, 1, 1});
        Open(file, QSize(500, 400), &history);
        EXPECT_EQ(view_->CurrentPage(), 0) << c.what;
        EXPECT_NEAR(view_->GetZoom(), fitWidth, 1e-4) << c.what;
        EXPECT_EQ(view_->VisiblePages().front(), 0u) << c.what;
        view_.reset();
    }
}

TEST_F(PageViewTest, FitModesGiveTheLayoutScale) {
    Open(NumberedPages(3), QSize(600, 400));
    const double pageWidth = 612 * kPointsToPixels;
    const double pageHeight = 792 * kPointsToPixels;
    const double fitWidth = (600.0 - 2 * kMargin) / pageWidth;
    const double fitHeight = (400.0 - kMargin - kMargin) / pageHeight;
    struct Case {
        int command;
        double scale;
    };
    const Case cases[] = {
        {kCmdZoomFitWidth, fitWidth}, {kCmdZoomActualSize, 1.0}, {kCmdZoomFitPage, std::min(fitWidth, fitHeight)}};
    for (const Case& c : cases) {
        ASSERT_TRUE(view_->OnCommand(c.command));
        EXPECT_NEAR(view_->GetZoom(), c.scale, 1e-4) << "command " << c.command;
    }
}

// In a window on the screen, what lies under the mouse stays under it while Ctrl+wheel zooms
// in and out: the red mark is found in the view's own picture after every step.
TEST_F(PageViewTest, CtrlWheelAddsTouchpadFractionsAndKeepsThePointUnderTheMouse) {
    Open(MarkedPages(20), QSize(600, 400));
    view_->show();
    view_->GoToPage(1, 1);
    view_->OnCommand(kCmdZoomFitWidth);
    const QPointF start = RedCentre(RenderFully());
    ASSERT_GE(start.x(), 0) << "the mark is in view";
    const double fitWidth = view_->GetZoom();
    const QPoint mouse = start.toPoint();

    Wheel(mouse, 40, Qt::ControlModifier);
    Wheel(mouse, 40, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(view_->GetZoom(), fitWidth) << "two thirds of a notch change nothing";
    Wheel(mouse, 40, Qt::ControlModifier);
    EXPECT_NEAR(view_->GetZoom(), 0.75, 1e-6) << "the third fraction completes a notch";
    // The mouse stands on a whole pixel near the mark's centre: the mark's centre keeps its
    // offset from the mouse, grown with the zoom.
    const QPointF offset = (start - QPointF(mouse)) / fitWidth;
    for (const int notches : {0, 3, 2, -5}) {
        Wheel(mouse, notches * 120, Qt::ControlModifier);
        const QPointF expected = QPointF(mouse) + offset * view_->GetZoom();
        const QPointF mark = RedCentre(RenderFully());
        EXPECT_NEAR(mark.x(), expected.x(), 2.5) << "at zoom " << view_->GetZoom();
        EXPECT_NEAR(mark.y(), expected.y(), 2.5) << "at zoom " << view_->GetZoom();
    }
    EXPECT_NEAR(view_->GetZoom(), 0.75, 1e-6);

    Wheel(mouse, -120, Qt::ControlModifier);
    EXPECT_NEAR(view_->GetZoom(), fitWidth, 1e-6) << "one notch back lands on the fit-width scale";
    EXPECT_EQ(view_->Viewer()->GetZoomMode(), kZoomCustom);

    const int scrollBefore = view_->Viewer()->GetScrollY();
    Wheel(mouse, -120, Qt::NoModifier);
    EXPECT_EQ(view_->Viewer()->GetScrollY(), scrollBefore + 120) << "a plain notch scrolls 120 pixels";
}

// The window's command states (the zoom box among them) are asked again after Ctrl+wheel
// zoomed, and then read the new zoom.
TEST_F(PageViewTest, CtrlWheelZoomRefreshesTheWindowsCommandStates) {
    Open(NumberedPages(3), QSize(600, 400));
    QWidget window;
    auto* router = new CommandRouter([] { return CommandRoute{}; }, &window);
    std::vector<double> zoomsSeen;
    QObject::connect(router, &CommandRouter::Updated, [&] { zoomsSeen.push_back(view_->GetZoom()); });
    view_->setParent(&window);
    QCoreApplication::processEvents();
    zoomsSeen.clear();
    const double before = view_->GetZoom();
    Wheel(QPoint(300, 200), 120, Qt::ControlModifier);
    QCoreApplication::processEvents();
    ASSERT_GT(view_->GetZoom(), before);
    ASSERT_FALSE(zoomsSeen.empty());
    EXPECT_DOUBLE_EQ(zoomsSeen.back(), view_->GetZoom());
    view_.reset();
}

// A click on an entry of a table of contents shows the section it names; a click beside the
// entries or on a web link moves nothing.
TEST_F(PageViewTest, AClickOnALinkGoesToItsPlaceInTheDocument) {
    PELCARO_REQUIRE_CORPUS();
    struct Case {
        const char* file;
        FloatPoint at;  // page space of the first page
        int pageAfter;  // -1: the view does not move
    };
    const Case cases[] = {{"006-pdflatex-outline/pdflatex-outline.pdf", {140, 534}, 3},
                          {"006-pdflatex-outline/pdflatex-outline.pdf", {140, 687}, 1},
                          {"006-pdflatex-outline/pdflatex-outline.pdf", {300, 400}, -1},
                          {"016-libre-office-link/libre-office-link.pdf", {150, 778}, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " at " + std::to_string(c.at.x) + ", " + std::to_string(c.at.y));
        Open(view_test::CorpusPath(c.file).toStdString(), QSize(600, 500));
        const int scrollBefore = view_->Viewer()->GetScrollY();
        const IntPoint device = view_->GetPageItem(0)->PageToDevicePoint(c.at);
        const QPointF at(device.x, device.y);
        QMouseEvent press(QEvent::MouseButtonPress, at, view_->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(view_.get(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, view_->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(view_.get(), &release);
        RenderFully();
        if (c.pageAfter < 0) {
            EXPECT_EQ(view_->Viewer()->GetScrollY(), scrollBefore);
            EXPECT_EQ(view_->CurrentPage(), 0);
        } else {
            EXPECT_EQ(view_->CurrentPage(), c.pageAfter);
            EXPECT_NE(std::find(view_->VisiblePages().begin(), view_->VisiblePages().end(),
                                static_cast<uint32_t>(c.pageAfter)),
                      view_->VisiblePages().end());
        }
    }
}

// The heading a contents entry leads to shows below the tool strip that floats over the
// top of the pages, not under it: followed by the view itself, or by a link's handler
// through the view host.
TEST_F(PageViewTest, ALinksTargetShowsBelowTheToolStrip) {
    PELCARO_REQUIRE_CORPUS();
    // The entry "5 Bar" leads to the place above its heading on the third page.
    const FloatPoint entry{140, 600};
    const FloatPoint target{124.802f, 569.627f};
    for (const bool byHandler : {false, true}) {
        SCOPED_TRACE(byHandler ? "through the view host" : "by the view");
        Open(view_test::CorpusPath("006-pdflatex-outline/pdflatex-outline.pdf").toStdString(), QSize(600, 500));
        view_->show();
        RenderFully();
        const TabToolStrip* strip = view_->findChild<TabToolStrip*>();
        ASSERT_TRUE(strip && strip->isVisible());
        if (byHandler) {
            static_cast<ViewHost*>(view_.get())->GoToDestination({2, 0, target.x, target.y, 0});
        } else {
            const IntPoint device = view_->GetPageItem(0)->PageToDevicePoint(entry);
            const QPointF at(device.x, device.y);
            QMouseEvent press(QEvent::MouseButtonPress, at, view_->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QCoreApplication::sendEvent(view_.get(), &press);
            QMouseEvent release(QEvent::MouseButtonRelease, at, view_->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                                Qt::NoModifier);
            QCoreApplication::sendEvent(view_.get(), &release);
        }
        RenderFully();
        const int shownAt = view_->GetPageItem(2)->PageToDevicePoint(target).y;
        EXPECT_GT(shownAt, strip->geometry().bottom());
        EXPECT_LT(shownAt, strip->geometry().bottom() + 40);
    }
}

// A copy of a file whose annotations came without appearances, with the appearances the
// engine's builders make for them written in.
QString WithEngineAppearances(const QString& path) {
    const std::filesystem::path copy = pelcaro_test::NewTempFolder("own-appearances") / "annotated.pdf";
    pelcaro_test::DocumentPtr document(PDSDK_NewDocument());
    EXPECT_EQ(document->LoadFromFile(path.toStdString().c_str(), 0), kLoadSuccess);
    pelcaro_test::Released<IPDF_Page> page(document->LoadPage(0));
    IPDF_AnnotList* list = page->GetAnnotList();
    for (int i = 0; i < list->GetCount(); ++i)
        list->GetAnnot(i)->GenerateAppearance();
    pelcaro_test::Released<IPDF_Creator> creator(PDSDK_NewCreator());
    EXPECT_TRUE(creator->Attach(document.get(), 0));
    EXPECT_EQ(creator->SaveToFile(copy.c_str(), nullptr, nullptr), kSaveDone);
    return QString::fromStdString(copy.string());
}

// Highlights, a note, ink and the borders of form fields appear in the view as `mutool draw`
// draws them. 024's annotations have no appearances: the view shows the engine's own, which
// mutool draws from a copy they were written into.
TEST_F(PageViewTest, AnnotationsAndFormFieldsAreDrawnWithThePage) {
    PELCARO_REQUIRE_CORPUS();
    for (const char* file : {"024-annotations/annotated_pdf.pdf", "010-pdflatex-forms/pdflatex-forms.pdf"}) {
        const QString path = view_test::CorpusPath(file);
        const bool ownAppearances = std::string(file).rfind("024", 0) == 0;
        Open(path.toStdString(), QSize(700, 1000));
        // The reference knows no tint over fillable fields. The form layer draws the fields
        // once more over the rendered page, which darkens their anti-aliased edges a little.
        const bool hasFields = view_->Forms().HasFormFields();
        if (IPDF_FormFill* forms = view_->Forms().GetFormFillEnvironment())
            forms->RemoveHighlight();
        const QImage shown = RenderFully().convertToFormat(QImage::Format_RGB32);
        const QRect page = ToQRect(view_->GetPageItem(0)->GetRect(1));
        const QRect shownPart = page.intersected(view_->rect());
        const QImage reference =
            view_test::MutoolFirstPage(ownAppearances ? WithEngineAppearances(path) : path, page.width());
        ASSERT_FALSE(reference.isNull()) << "mutool draw failed";
        QImage shownPage = shown.copy(shownPart);
        QImage referencePage = reference.copy(shownPart.translated(-page.topLeft()));
        view_test::PaintOutFloatingBars(*view_, shownPart, shownPage, referencePage);
        const view_test::Comparison comparison = view_test::Compare(shownPage, referencePage);
        EXPECT_LT(comparison.meanDifference, 1.5) << file;
        EXPECT_LT(comparison.differingPixels, hasFields ? 60 : 20) << file;
    }
}

TEST_F(PageViewTest, AfterDeletingPagesTheCurrentPageIsTheOldPositionClamped) {
    struct Case {
        int current;
        int first;
        int count;
        int expected;
    };
    const Case cases[] = {{8, 3, 3, 6}, {4, 3, 3, 4}, {1, 3, 3, 1}, {9, 7, 3, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE("current " + std::to_string(c.current) + ", deleting " + std::to_string(c.first) + "+" +
                     std::to_string(c.count));
        Open(NumberedPages(10), QSize(500, 400));
        view_->GoToPage(c.current, 1);
        ASSERT_TRUE(document_->DeletePages(c.first, c.count));
        EXPECT_EQ(view_->PageItemCount(), 10 - c.count);
        EXPECT_EQ(view_->CurrentPage(), c.expected);
        RenderFully();
        for (const uint32_t page : view_->VisiblePages())
            EXPECT_LT(page, static_cast<uint32_t>(10 - c.count));
    }
}

// Page Down and Page Up move one screen less an overlap, so nothing of a page is skipped;
// End shows the end of the last page and Home the top of the first.
TEST_F(PageViewTest, HandToolPageKeys) {
    Open(NumberedPages(5), QSize(500, 300));
    constexpr int kScreenStep = 300 - 40;
    int documentWidth = 0;
    int documentHeight = 0;
    view_->Viewer()->GetDocSize(&documentWidth, &documentHeight);
    const int end = documentHeight - 300;
    struct Case {
        int key;
        int scrollAfter;  // -1 when not checked
        int pageAfter;    // -1 when not checked
    };
    const Case cases[] = {{Qt::Key_PageDown, kScreenStep, 0},
                          {Qt::Key_PageDown, 2 * kScreenStep, -1},
                          {Qt::Key_PageUp, kScreenStep, 0},
                          {Qt::Key_End, end, 4},
                          {Qt::Key_PageDown, end, 4},
                          {Qt::Key_PageUp, end - kScreenStep, -1},
                          {Qt::Key_Home, 0, 0},
                          {Qt::Key_Right, -1, 1},
                          {Qt::Key_Left, -1, 0},
                          {Qt::Key_Space, 300, -1},
                          {Qt::Key_Down, 316, -1}};
    for (const Case& c : cases) {
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
        QCoreApplication::sendEvent(view_.get(), &press);
        RenderFully();
        if (c.scrollAfter >= 0) {
            EXPECT_EQ(view_->Viewer()->GetScrollY(), c.scrollAfter) << "key " << c.key;
        }
        if (c.pageAfter >= 0) {
            EXPECT_EQ(view_->CurrentPage(), c.pageAfter) << "key " << c.key;
        }
    }
}

// Keys queued while the view is busy are all read before it paints again: a burst of Page Downs
// and an End is painted a few times, not once a key, and the view is at the end as soon as the
// keys are read.
TEST_F(PageViewTest, QueuedKeysAreReadBeforeTheNextPaintAndTheLastOneWins) {
    constexpr int kPages = 60;
    constexpr int kPageDowns = 100;
    constexpr int kMostPaints = 5;
    Open(NumberedPages(kPages), QSize(500, 300));
    view_->show();
    const QDeadlineTimer exposed(60000);
    while (!(view_->windowHandle() && view_->windowHandle()->isExposed()) && !exposed.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_TRUE(view_->windowHandle() && view_->windowHandle()->isExposed());
    RenderFully();
    PaintCounter paints;
    view_->installEventFilter(&paints);
    for (int i = 0; i < kPageDowns; ++i)
        QCoreApplication::postEvent(view_.get(), new QKeyEvent(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier));
    QCoreApplication::postEvent(view_.get(), new QKeyEvent(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier));
    const QDeadlineTimer painted(60000);
    while (paints.count == 0 && !painted.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_GT(paints.count, 0);
    int documentWidth = 0;
    int documentHeight = 0;
    view_->Viewer()->GetDocSize(&documentWidth, &documentHeight);
    EXPECT_EQ(view_->CurrentPage(), kPages - 1);
    EXPECT_EQ(view_->Viewer()->GetScrollY(), documentHeight - 300);
    EXPECT_LE(paints.count, kMostPaints) << "painted " << paints.count << " times for " << kPageDowns + 1 << " keys";
}

TEST_F(PageViewTest, QuickSecondPressReachesTheToolAsADoubleClick) {
    Open(NumberedPages(2), QSize(500, 400));
    RecordingTool tool;
    services_.host.AddTool(&tool);
    services_.host.SetCurrentTool(&tool, 0);
    const QPoint at(250, 100);
    const auto press = [&](ulong time, QPoint point) {
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(point), QPointF(view_->mapToGlobal(point)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        event.setTimestamp(time);
        QCoreApplication::sendEvent(view_.get(), &event);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(point), QPointF(view_->mapToGlobal(point)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        release.setTimestamp(time + 50);
        QCoreApplication::sendEvent(view_.get(), &release);
    };
    press(10000, at);
    press(10300, at + QPoint(3, -2));
    press(11000, at);
    press(11600, at);
    EXPECT_EQ(tool.events, (std::vector<std::string>{"down", "double", "down", "down"}));
    services_.host.SetCurrentToolByName("Hand", 0);
}

TEST_F(PageViewTest, UndoAndRedoStepTheDocumentAndTellTheTool) {
    Open(NumberedPages(1), QSize(400, 300));
    RecordingTool tool;
    services_.host.AddTool(&tool);
    services_.host.SetCurrentTool(&tool, 0);
    document_->GetUndoManager()->AddAction(new RecordingStep(&tool.events));
    document_->SetModified(0);
    for (const int command : {kCmdEditUndo, kCmdEditUndo, kCmdEditRedo})
        ASSERT_TRUE(view_->OnCommand(command));
    EXPECT_EQ(tool.events, (std::vector<std::string>{"undo", "told", "told", "redo", "told"}));
    EXPECT_FALSE(document_->IsModified()) << "redone up to where the document was saved";
    services_.host.SetCurrentToolByName("Hand", 0);
}

}  // namespace
