// The page view on a screen with two device pixels to a pixel: pages are rendered at device
// pixels, as sharp as `mutool draw` makes them at twice the size, never as 2 x 2 blocks.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>

#include <memory>

#include "app/view/view_test_support.h"
#include "support/test_env.h"
#include "view/PdfView.h"
#include "view/ViewGeometry.h"

namespace {

// The fixture opens a document in a PdfView of a given logical size and returns its finished
// picture, which the test compares with mutool's picture of the first page. View geometry is in
// logical pixels and both pictures are in device pixels, so rectangles taken from the view are
// multiplied by kRatio before they index a picture.
constexpr int kRatio = 2;

class HiDpiPageViewTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // Qt reads this variable when the application object starts, so it must be set before the
        // next call.
        qputenv("QT_SCALE_FACTOR", QByteArray::number(kRatio));
        view_test::StartQtEngineAndTheme();
    }

    void SetUp() override { services_.host.InstallDefaultHandlers(); }

    void TearDown() override {
        // The view goes first because it was built on a raw pointer to the document.
        view_.reset();
        document_.reset();
    }

    QImage OpenAndRender(const QString& path, QSize size) {
        document_ = view_test::OpenDocument(path, services_);
        // The null picture fails the test's size assertion, which stops it before it uses the
        // empty view_.
        if (!document_)
            return {};
        view_ = std::make_unique<PdfView>(document_.get(), services_.host);
        view_->resize(size);
        view_->OnInitialUpdate();
        return view_test::RenderToTheEnd(*view_).convertToFormat(QImage::Format_RGB32);
    }

    view_test::QuietServices services_;
    std::unique_ptr<PdfDocument> document_;
    std::unique_ptr<PdfView> view_;
};

TEST_F(HiDpiPageViewTest, PagesAreRenderedAtDevicePixels) {
    PELCARO_REQUIRE_CORPUS();
    const QString path = view_test::CorpusPath("004-pdflatex-4-pages/pdflatex-4-pages.pdf");
    const QImage shown = OpenAndRender(path, QSize(500, 400));
    ASSERT_EQ(shown.size(), QSize(500 * kRatio, 400 * kRatio)) << "one picture pixel per device pixel";
    const QRect page = ToQRect(view_->GetPageItem(0)->GetRect(1));
    const QRect devicePage(page.topLeft() * kRatio, page.size() * kRatio);
    const QRect shownPart = devicePage.intersected(shown.rect());
    const QImage reference = view_test::MutoolFirstPage(path, devicePage.width());
    ASSERT_FALSE(reference.isNull()) << "mutool draw failed";
    QImage shownPage = shown.copy(shownPart);
    // The reference starts at the page's corner, not the view's: with the page at device (16, 16),
    // shown pixel (16, 16) pairs with reference pixel (0, 0).
    QImage referencePage = reference.copy(shownPart.translated(-devicePage.topLeft()));
    view_test::PaintOutFloatingBars(*view_, shownPart, shownPage, referencePage, kRatio);
    const view_test::Comparison comparison = view_test::Compare(shownPage, referencePage);
    EXPECT_GT(comparison.inkPixels, 500);
    EXPECT_LT(comparison.meanDifference, 1.5);
    EXPECT_GT(view_test::MixedInkBlocks(shown.copy(shownPart)), 0.3) << "text is drawn pixel by pixel, not in blocks";
}

}  // namespace
