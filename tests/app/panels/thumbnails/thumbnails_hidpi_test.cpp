// The thumbnails on a screen with two device pixels to a pixel: each page's picture is drawn at
// device pixels, as sharp as the page view, never scaled up from half the size.
#include <gtest/gtest.h>

#include <QImage>

#include <memory>

#include "app/panels/panel_test_support.h"
#include "app/view/view_test_support.h"
#include "panels/navpanel/NavPanelIds.h"
#include "panels/navpanel/NavigationPanel.h"
#include "panels/thumbnails/ThumbnailsPanel.h"
#include "support/test_env.h"
#include "view/PdfView.h"

namespace {

constexpr int kRatio = 2;
constexpr char kFourPages[] = "004-pdflatex-4-pages/pdflatex-4-pages.pdf";

class HiDpiThumbnailsTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        qputenv("QT_SCALE_FACTOR", QByteArray::number(kRatio));
        view_test::StartQtEngineAndTheme();
    }
};

TEST_F(HiDpiThumbnailsTest, PagePicturesAreDrawnAtDevicePixels) {
    PELCARO_REQUIRE_CORPUS();
    std::unique_ptr<panel_test::OpenWindow> window = panel_test::OpenCorpusCopy(kFourPages);
    ASSERT_TRUE(window->document);
    NavigationPanel* panel = window->view->NavPanel();
    panel->OnCommand(nav_panel::kThumbnails);
    ThumbnailsPanel* thumbs = panel->ThumbnailsView();
    ASSERT_NE(thumbs, nullptr);
    thumbs->OnInitialUpdate();
    // Large enough for the lines of text to show.
    panel->OnResizeBy(500);
    for (int i = 0; i < 6; ++i)
        thumbs->OnZoom(true);
    thumbs->RenderAll();
    const QRect page = thumbs->PageImageRect(0);
    const QImage shown = thumbs->grab(page).toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), page.size() * kRatio);
    EXPECT_GT(view_test::MixedInkBlocks(shown), 0.3) << "text is drawn pixel by pixel, not in blocks";
}

}  // namespace
