// The main window with two corpus documents in two tabs: only the active document window is
// shown, and its first page appears at the window's zoom as MuPDF draws it at that size, in
// the light and in the dark theme.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>

#include <cmath>
#include <filesystem>
#include <string>

#include "app/view/view_test_support.h"
#include "shell/frame/CChildFrame.h"
#include "shell/frame/CMainFrame.h"
#include "shell/frame/CVktEdt_MultiDocTemplate.h"
#include "support/test_env.h"
#include "ui/ThemeManager.h"
#include "view/CVktEdt_PDFView.h"

namespace {

const char kFirstFile[] = "004-pdflatex-4-pages/pdflatex-4-pages.pdf";
const char kSecondFile[] = "011-google-doc-document/google-doc-document.pdf";

QString CorpusPath(const char* file) { return QString::fromStdString((pelcaro_test::CorpusDir() / file).string()); }

// Page 1 of the file as `mutool draw` makes it at that width.
QImage MutoolFirstPage(const QString& path, int width) {
    const std::filesystem::path out = pelcaro_test::NewTempFolder("mutool") / "page.png";
    const std::string command = "mutool draw -q -w " + std::to_string(width) + " -o '" + out.string() + "' '" +
                                path.toStdString() + "' 1";
    if (pelcaro_test::RunCommand(command) != 0)
        return {};
    return QImage(QString::fromStdString(out.string())).convertToFormat(QImage::Format_RGB32);
}

struct Comparison {
    double meanDifference = 255;
    int inkPixels = 0;
};

// Grey-level difference over the area both images cover, two pixels in from the page's edge.
// The view stretches a page to whole pixels both ways, so its rows may lie up to a pixel off
// MuPDF's own rows at the bottom: each pixel counts against the nearest of three rows.
Comparison Compare(const QImage& shown, const QImage& reference) {
    const int width = std::min(shown.width(), reference.width()) - 2;
    const int height = std::min(shown.height(), reference.height()) - 2;
    Comparison result;
    if (width <= 2 || height <= 2)
        return result;
    double total = 0;
    for (int y = 2; y < height; ++y) {
        for (int x = 2; x < width; ++x) {
            const int grey = qGray(shown.pixel(x, y));
            int nearest = 255;
            for (const int dy : {-1, 0, 1})
                nearest = std::min(nearest, std::abs(grey - qGray(reference.pixel(x, y + dy))));
            total += nearest;
            result.inkPixels += grey < 128;
        }
    }
    result.meanDifference = total / ((width - 2.0) * (height - 2.0));
    return result;
}

class DocumentTabsTest : public testing::Test {
protected:
    static void SetUpTestSuite() { view_test::StartQtEngineAndTheme(); }

    void SetUp() override {
        PELCARO_REQUIRE_CORPUS();
        services_.host.InstallDefaultHandlers();
        frame_ = std::make_unique<CMainFrame>(services_.host, CMainFrame::Commands{});
        frame_->resize(1000, 800);
        frame_->show();
    }

    void TearDown() override {
        frame_.reset();
        CVktEdt_ThemeManager::GetInstance()->ApplyTheme(0, 0, false, false);
    }

    // Lets the active page view render to the end, then takes the window's picture.
    QImage Screenshot() {
        for (int round = 0; round < 3; ++round) {
            QCoreApplication::processEvents();
            for (int spins = 0; frame_->GetActivePDFView() && frame_->GetActivePDFView()->IsRendering() && spins < 100000;
                 ++spins)
                QCoreApplication::processEvents();
        }
        return frame_->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // The part of the active view's first page that the screenshot shows; remembers where
    // the page and that part lie in view coordinates.
    QImage ShownFirstPage(const QImage& screenshot) {
        CVktEdt_PDFView* view = frame_->GetActivePDFView();
        const IntRect page = view->GetPageItem(0)->GetRect(1);
        pageOrigin_ = QPoint(page.left, page.top);
        pageWidth_ = page.right - page.left;
        shownPart_ = QRect(pageOrigin_, QSize(pageWidth_, page.bottom - page.top)).intersected(view->rect());
        return screenshot.copy(QRect(view->mapTo(frame_.get(), shownPart_.topLeft()), shownPart_.size()));
    }

    // A pixel of the page view's background, left of the pages.
    QRgb Background(const QImage& screenshot) {
        CVktEdt_PDFView* view = frame_->GetActivePDFView();
        return screenshot.pixel(view->mapTo(frame_.get(), QPoint(3, view->height() / 2)));
    }

    void ExpectFirstPageOf(const QString& path, const QImage& screenshot) {
        const QImage shown = ShownFirstPage(screenshot);
        ASSERT_GT(shown.width(), 100);
        const QImage reference = MutoolFirstPage(path, pageWidth_);
        ASSERT_FALSE(reference.isNull()) << "mutool draw failed";
        const Comparison comparison = Compare(shown, reference.copy(shownPart_.translated(-pageOrigin_)));
        EXPECT_LT(comparison.meanDifference, 1.5) << path.toStdString();
        EXPECT_GT(comparison.inkPixels, 500) << path.toStdString();
    }

    view_test::QuietServices services_;
    std::unique_ptr<CMainFrame> frame_;
    QPoint pageOrigin_;
    int pageWidth_ = 0;
    QRect shownPart_;
};

TEST_F(DocumentTabsTest, TheActiveTabShowsItsFirstPageInTheLightAndTheDarkTheme) {
    CVktEdt_MultiDocTemplate documents(*frame_, services_);
    CNorvantaDoc* first = documents.OpenDocumentFile(CorpusPath(kFirstFile));
    CNorvantaDoc* second = documents.OpenDocumentFile(CorpusPath(kSecondFile));
    ASSERT_TRUE(first && second);
    ASSERT_EQ(frame_->FrameCount(), 2);
    EXPECT_TRUE(frame_->IsDocumentAreaShown());
    EXPECT_EQ(frame_->ActiveFrame()->GetActiveDocument(), second);
    EXPECT_FALSE(frame_->FrameOf(first)->isVisible()) << "only the active document window is shown";

    const QImage light = Screenshot();
    ExpectFirstPageOf(CorpusPath(kSecondFile), light);
    EXPECT_GT(qGray(Background(light)), 170);

    CVktEdt_ThemeManager::GetInstance()->ApplyTheme(0, 1, false, true);
    const QImage dark = Screenshot();
    ExpectFirstPageOf(CorpusPath(kSecondFile), dark);
    EXPECT_LT(qGray(Background(dark)), 80) << "the view's background follows the dark theme";

    frame_->SwitchToTab(0);
    EXPECT_EQ(frame_->ActiveFrame()->GetActiveDocument(), first);
    EXPECT_FALSE(frame_->FrameOf(second)->isVisible());
    ExpectFirstPageOf(CorpusPath(kFirstFile), Screenshot());
}

TEST_F(DocumentTabsTest, FullScreenNeedsADocumentAndEndsWithEscape) {
    frame_->EnterFullScreen();
    EXPECT_FALSE(frame_->IsFullScreen()) << "nothing to show full screen";

    CVktEdt_MultiDocTemplate documents(*frame_, services_);
    ASSERT_TRUE(documents.OpenDocumentFile(CorpusPath(kFirstFile)));
    Screenshot();
    CVktEdt_PDFView* view = frame_->GetActivePDFView();
    ASSERT_TRUE(view);
    QKeyEvent f11(QEvent::KeyPress, Qt::Key_F11, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &f11);
    EXPECT_TRUE(frame_->IsFullScreen());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &escape);
    EXPECT_FALSE(frame_->IsFullScreen());
}

}  // namespace
