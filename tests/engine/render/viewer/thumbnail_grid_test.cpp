// The thumbnail grid: cells of one size whatever the pages, columns that fit the width,
// a first row below the top margin, a first visible page that stays at the top, and the
// sizes of the pages out of view read in slices after the first screen.
#include <gtest/gtest.h>

#include <vector>

#include "pdsdk.h"
#include "support/mixed_pages.h"
#include "support/pdf_builder.h"
#include "support/test_env.h"
#include "viewer_fixture.h"

namespace {

using namespace render_test;

ViewerFixture OpenGrid(const std::filesystem::path& file, int width, float zoom) {
    ViewerFixture f = OpenViewer(file, kViewerThumbnailGrid, ViewSetup(kLayoutContinuous, 1, zoom), width, 600);
    f.viewer->SetZoom(kZoomCustom, zoom, 0, 0, 0);
    return f;
}

TEST(ThumbnailGrid, ColumnsFitTheWidthAndANarrowViewKeepsOne) {
    struct Case {
        int width;
        int columns;
    };
    // A cell at zoom 0.25 is 173 pixels wide, with 10 pixels left free on each side.
    for (const Case& c : {Case{100, 1}, Case{192, 1}, Case{193, 1}, Case{366, 2}, Case{800, 4}, Case{5000, 10}}) {
        ViewerFixture f = OpenGrid(TenPages(), c.width, 0.25f);
        EXPECT_EQ(f.viewer->GetColumnCount(), c.columns) << c.width;
    }
}

TEST(ThumbnailGrid, PagesOfOtherSizesShareTheCellSize) {
    pelcaro_test::TestPage letter;
    pelcaro_test::TestPage square;
    square.width = 300;
    square.height = 300;
    const std::filesystem::path file = pelcaro_test::PdfBuilder().AddPage(letter).AddPage(square).WriteTo(
        pelcaro_test::NewTempFolder("grid") / "mixed.pdf");
    ViewerFixture f = OpenGrid(file, 800, 0.5f);
    const IntRect cellA = f.viewer->GetPageDocRect(0);
    const IntRect cellB = f.viewer->GetPageDocRect(1);
    EXPECT_EQ(cellA.right - cellA.left, cellB.right - cellB.left);
    EXPECT_EQ(cellA.bottom - cellA.top, cellB.bottom - cellB.top);
    const IntRect thumbA = f.viewer->GetPageViewRect(0, 1);
    const IntRect thumbB = f.viewer->GetPageViewRect(1, 1);
    EXPECT_EQ(thumbB.right - thumbB.left, thumbB.bottom - thumbB.top);  // the square stays square
    EXPECT_GT(thumbA.bottom - thumbA.top, thumbA.right - thumbA.left);
    EXPECT_LE(thumbA.right, cellA.right - 10);
    EXPECT_LE(thumbA.bottom, cellA.bottom - 26);

    f.viewer->SetZoom(kZoomActualSize, 1, 0, 0, 0);  // only the custom zoom is understood
    const IntRect after = f.viewer->GetPageDocRect(0);
    EXPECT_EQ(after.right - after.left, cellA.right - cellA.left);
}

TEST(ThumbnailGrid, TheFirstRowStartsAtTheTopMargin) {
    for (const int margin : {8, 68}) {
        ViewSetupRecord setup = ViewSetup(kLayoutContinuous, 1, 0.5f);
        setup.topMargin = margin;
        ViewerFixture f = OpenViewer(TenPages(), kViewerThumbnailGrid, setup);
        f.viewer->SetZoom(kZoomCustom, 0.5f, 0, 0, 0);
        const int columns = f.viewer->GetColumnCount();
        EXPECT_EQ(f.viewer->GetPageDocRect(0).top, margin);
        EXPECT_EQ(f.viewer->GetPageDocRect(columns - 1).top, margin);
    }
}

TEST(ThumbnailGrid, GoToPageKeepsTheFirstVisiblePageAtTheTop) {
    ViewerFixture f = OpenGrid(TenPages(), 800, 0.5f);
    f.viewer->SetScrollY(500);
    f.viewer->RenderView(0);
    const int firstVisible = *f.host->visible.begin();
    f.viewer->GoToPage(9, 0);
    EXPECT_EQ(f.viewer->GetPageDocRect(firstVisible).top, 0);
}

// The thumbnails in view have their pages' shapes when first drawn, with no other size read
// but the first page's; the slices read the rest, moving no cell and not the view, and leave
// every thumbnail where a layout that reads every size at once puts it.
TEST(ThumbnailGrid, TheFirstScreenReadsTheSizesInViewAndTheSlicesTheRest) {
    const pelcaro_test::MixedPages& pages = pelcaro_test::ThreeHundredMixedPages();
    const int count = static_cast<int>(pages.sizes.size());
    ViewerFixture f = OpenGrid(pages.file, 800, 0.25f);
    f.viewer->SetScrollY(3000);
    ASSERT_NE(f.viewer->RenderView(0), nullptr);
    const int scroll = f.viewer->GetScrollY();
    ASSERT_GT(scroll, 0);
    ASSERT_FALSE(f.host->visible.count(0));
    for (const int page : f.host->visible) {
        const IntRect thumb = f.viewer->GetPageViewRect(page, 0);
        const pelcaro_test::MixedPages::Size& size = pages.sizes[static_cast<size_t>(page)];
        EXPECT_NEAR(static_cast<double>(thumb.right - thumb.left) / (thumb.bottom - thumb.top),
                    static_cast<double>(size.width) / size.height, 0.02)
            << page;
    }
    // One slice reads 128 sizes besides those of the first page and the pages in view.
    EXPECT_EQ(f.viewer->ContinueLayout(), count - 1 - static_cast<int>(f.host->visible.size()) - 128);
    while (f.viewer->ContinueLayout() > 0) {
    }
    EXPECT_EQ(f.viewer->GetScrollY(), scroll);
    const auto inDocument = [&f](int page) {
        const IntRect rect = f.viewer->GetPageViewRect(page, 1);
        const int x = f.viewer->GetScrollX();
        const int y = f.viewer->GetScrollY();
        return std::vector<int>{rect.left + x, rect.top + y, rect.right + x, rect.bottom + y};
    };
    std::vector<std::vector<int>> sliced;
    for (int page = 0; page < count; ++page)
        sliced.push_back(inDocument(page));
    f.viewer->ReloadPages();
    for (int page = 0; page < count; ++page)
        EXPECT_EQ(inDocument(page), sliced[static_cast<size_t>(page)]) << page;
}

}  // namespace
