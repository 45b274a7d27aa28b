// The main window with two corpus documents in two tabs: only the active document window is
// shown, and its first page appears at the window's zoom as MuPDF draws it at that size, in
// the light and in the dark theme.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QTest>

#include <cmath>
#include <filesystem>
#include <string>

#include "app/view/view_test_support.h"
#include "IPDF_Document.h"
#include "document/PdfDocument.h"
#include "frame/DocumentWindow.h"
#include "frame/MainWindow.h"
#include "frame/DocumentTemplate.h"
#include "support/raw_pdf.h"
#include "support/test_env.h"
#include "base/host/ToolInterface.h"
#include "ui/ThemeManager.h"
#include "view/PdfView.h"

namespace {

const char kFirstFile[] = "004-pdflatex-4-pages/pdflatex-4-pages.pdf";
const char kSecondFile[] = "011-google-doc-document/google-doc-document.pdf";

QString CorpusPath(const char* file) { return view_test::CorpusPath(file); }

using view_test::Compare;
using view_test::Comparison;
using view_test::MutoolFirstPage;
using view_test::PaintOutFloatingBars;

class DocumentTabsTest : public testing::Test {
protected:
    static void SetUpTestSuite() { view_test::StartQtEngineAndTheme(); }

    void SetUp() override {
        PELCARO_REQUIRE_CORPUS();
        services_.host.InstallDefaultHandlers();
        frame_ = std::make_unique<MainWindow>(services_.host, MainWindow::Commands{});
        frame_->resize(1000, 800);
        frame_->show();
    }

    void TearDown() override {
        frame_.reset();
        ThemeManager::GetInstance()->ApplyTheme(0, 0, false, false);
    }

    // Lets the active page view render to the end, then takes the window's picture.
    QImage Screenshot() {
        QCoreApplication::processEvents();
        if (PdfView* view = frame_->GetActivePDFView())
            view_test::RenderToTheEnd(*view);
        return frame_->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // The part of the active view's first page that the screenshot shows; remembers where
    // the page and that part lie in view coordinates.
    QImage ShownFirstPage(const QImage& screenshot) {
        PdfView* view = frame_->GetActivePDFView();
        const IntRect page = view->GetPageItem(0)->GetRect(1);
        pageOrigin_ = QPoint(page.left, page.top);
        pageWidth_ = page.right - page.left;
        shownPart_ = QRect(pageOrigin_, QSize(pageWidth_, page.bottom - page.top)).intersected(view->rect());
        return screenshot.copy(QRect(view->mapTo(frame_.get(), shownPart_.topLeft()), shownPart_.size()));
    }

    // A pixel of the page view's background, left of the pages.
    QRgb Background(const QImage& screenshot) {
        PdfView* view = frame_->GetActivePDFView();
        return screenshot.pixel(view->mapTo(frame_.get(), QPoint(3, view->height() / 2)));
    }

    void ExpectFirstPageOf(const QString& path, const QImage& screenshot) {
        const QImage shown = ShownFirstPage(screenshot);
        ASSERT_GT(shown.width(), 100);
        const QImage reference = MutoolFirstPage(path, pageWidth_);
        ASSERT_FALSE(reference.isNull()) << "mutool draw failed";
        QImage shownPage = shown;
        QImage referencePage = reference.copy(shownPart_.translated(-pageOrigin_));
        PaintOutFloatingBars(*frame_->GetActivePDFView(), shownPart_, shownPage, referencePage);
        const Comparison comparison = Compare(shownPage, referencePage);
        EXPECT_LT(comparison.meanDifference, 1.5) << path.toStdString();
        EXPECT_GT(comparison.inkPixels, 500) << path.toStdString();
    }

    view_test::QuietServices services_;
    std::unique_ptr<MainWindow> frame_;
    QPoint pageOrigin_;
    int pageWidth_ = 0;
    QRect shownPart_;
};

TEST_F(DocumentTabsTest, TheActiveTabShowsItsFirstPageInTheLightAndTheDarkTheme) {
    DocumentTemplate documents(*frame_, services_);
    PdfDocument* first = documents.OpenDocumentFile(CorpusPath(kFirstFile));
    PdfDocument* second = documents.OpenDocumentFile(CorpusPath(kSecondFile));
    ASSERT_TRUE(first && second);
    ASSERT_EQ(frame_->FrameCount(), 2);
    EXPECT_TRUE(frame_->IsDocumentAreaShown());
    EXPECT_EQ(frame_->ActiveFrame()->GetActiveDocument(), second);
    EXPECT_FALSE(frame_->FrameOf(first)->isVisible()) << "only the active document window is shown";

    const QImage light = Screenshot();
    ExpectFirstPageOf(CorpusPath(kSecondFile), light);
    EXPECT_GT(qGray(Background(light)), 170);

    ThemeManager::GetInstance()->ApplyTheme(0, 1, false, true);
    const QImage dark = Screenshot();
    ExpectFirstPageOf(CorpusPath(kSecondFile), dark);
    EXPECT_LT(qGray(Background(dark)), 80) << "the view's background follows the dark theme";

    frame_->SwitchToTab(0);
    EXPECT_EQ(frame_->ActiveFrame()->GetActiveDocument(), first);
    EXPECT_FALSE(frame_->FrameOf(second)->isVisible());
    ExpectFirstPageOf(CorpusPath(kFirstFile), Screenshot());
}

// The shown document's page view has the keys from the start: Page Down scrolls without a
// click first, and Ctrl+Tab still switches documents from there.
TEST_F(DocumentTabsTest, TheShownPageViewTakesTheKeysAndLetsTabSwitchingThrough) {
    QApplication::setActiveWindow(frame_.get());
    DocumentTemplate documents(*frame_, services_);
    PdfDocument* first = documents.OpenDocumentFile(CorpusPath(kSecondFile));
    PdfDocument* second = documents.OpenDocumentFile(CorpusPath(kFirstFile));
    ASSERT_TRUE(first && second);
    Screenshot();
    PdfView* view = frame_->GetActivePDFView();
    ASSERT_TRUE(view);
    ASSERT_EQ(QApplication::focusWidget(), view);

    const int before = view->Viewer()->GetScrollY();
    QKeyEvent pageDown(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QCoreApplication::sendEvent(QApplication::focusWidget(), &pageDown);
    EXPECT_EQ(view->Viewer()->GetScrollY() - before, view->height() - 40);

    QKeyEvent nextTab(QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier);
    QCoreApplication::sendEvent(QApplication::focusWidget(), &nextTab);
    EXPECT_EQ(frame_->ActiveFrame()->GetActiveDocument(), first);
    Screenshot();
    EXPECT_EQ(QApplication::focusWidget(), frame_->GetActivePDFView()) << "the page view shown takes the keys";
}

// A tool that marks nothing, standing for the tools that change what they are dragged over.
class MarkingTool final : public ToolInterface {
public:
    void SetHost(AppHost*) override {}
    void Release() override {}
    const char* GetName() override { return "Marking"; }
    void Activate(int) override {}
    void Deactivate(ToolInterface*) override {}
};

// A tool belongs to its tab: chosen in one, it is not current in the others (a new one starts
// with the hand), and it comes back with its tab.
TEST_F(DocumentTabsTest, EachTabKeepsItsOwnTool) {
    // Outlives the host, which keeps it till the end of the test.
    static MarkingTool marking;
    services_.host.AddTool(&marking);
    DocumentTemplate documents(*frame_, services_);
    PdfDocument* first = documents.OpenDocumentFile(CorpusPath(kFirstFile));
    ASSERT_TRUE(first);
    DocumentWindow* firstFrame = frame_->ActiveFrame();
    services_.host.SetCurrentToolByName("Marking", 1);
    ASSERT_TRUE(documents.OpenDocumentFile(CorpusPath(kSecondFile)));
    DocumentWindow* secondFrame = frame_->ActiveFrame();
    ASSERT_NE(secondFrame, firstFrame);
    EXPECT_STREQ(services_.host.GetCurrentTool()->GetName(), "Hand") << "a new tab starts with the hand";
    frame_->ActivateFrame(firstFrame);
    EXPECT_STREQ(services_.host.GetCurrentTool()->GetName(), "Marking") << "the tool comes back with its tab";
    frame_->ActivateFrame(secondFrame);
    EXPECT_STREQ(services_.host.GetCurrentTool()->GetName(), "Hand");
}

TEST_F(DocumentTabsTest, FullScreenNeedsADocumentAndEndsWithEscape) {
    frame_->EnterFullScreen();
    EXPECT_FALSE(frame_->IsFullScreen()) << "nothing to show full screen";

    DocumentTemplate documents(*frame_, services_);
    ASSERT_TRUE(documents.OpenDocumentFile(CorpusPath(kFirstFile)));
    Screenshot();
    PdfView* view = frame_->GetActivePDFView();
    ASSERT_TRUE(view);
    QKeyEvent f11(QEvent::KeyPress, Qt::Key_F11, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &f11);
    EXPECT_TRUE(frame_->IsFullScreen());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &escape);
    EXPECT_FALSE(frame_->IsFullScreen());
}

// A file whose page tree counts an inner node as one page: the window takes the tree by its
// counts to show the first page at once, then reads the rest of it and shows every page.
TEST_F(DocumentTabsTest, AWindowShowsThePagesItsTreeHidesBehindItsCountsOnceTheFirstIsShown) {
    using pelcaro_test::RawObjectStream;
    const auto folder = pelcaro_test::NewTempFolder("tree-counts");
    const auto page = [](int parent) {
        return "<< /Type /Page /Parent " + std::to_string(parent) + " 0 R /MediaBox [0 0 300 400] >>";
    };
    const auto path = folder / "counted.pdf";
    pelcaro_test::WriteFile(
        path, pelcaro_test::RawPdfWithXrefStream(
                  {{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                   {2, "<< /Type /Pages /Kids [10 0 R 6 0 R] /Count 2 >>"},
                   {7, RawObjectStream({{4, page(10)},
                                        {5, page(10)},
                                        {6, page(2)},
                                        {10, "<< /Type /Pages /Parent 2 0 R /Kids [4 0 R 5 0 R] /Count 2 >>"}})}},
                  {{4, 7, 0}, {5, 7, 1}, {6, 7, 2}, {10, 7, 3}}));
    DocumentTemplate documents(*frame_, services_);
    PdfDocument* opened = documents.OpenDocumentFile(QString::fromStdString(path.string()));
    ASSERT_TRUE(opened);
    IPDF_Document* engine = opened->GetPDFDocument();
    EXPECT_EQ(engine->GetPageCount(), 2) << "taken by the counts until the first page is shown";
    Screenshot();
    PdfView* view = frame_->GetActivePDFView();
    ASSERT_TRUE(view);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->PageItemCount() == 3; }, 10000));
    EXPECT_EQ(engine->GetPageCount(), 3);
    view->GoToPage(2, 1);
    EXPECT_EQ(view->CurrentPage(), 2) << "the last page is there to go to";
}

}  // namespace
