// The document layout: layout requests, right-to-left and cover-page grids, one-row paging,
// the view history, zoom limits, /XYZ destinations, pages with a user unit, page sizes read
// from the page tree, also after its pages were moved, taken out and added, and a long
// document laid out first with estimated sizes, which the slices of ContinueLayout correct.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "IPDF_PageOrganizer.h"
#include "pdsdk.h"
#include "support/mixed_pages.h"
#include "support/pdf_builder.h"
#include "support/test_env.h"
#include "viewer_fixture.h"

namespace {

using namespace render_test;
using pelcaro_test::MixedPages;
using pelcaro_test::ThreeHundredMixedPages;

std::filesystem::path OnePage() {
    static const std::filesystem::path file =
        pelcaro_test::PdfBuilder().AddPages(1).WriteTo(pelcaro_test::NewTempFolder("viewer") / "one-page.pdf");
    return file;
}

TEST(ViewerLayout, LayoutRequestsMapToModes) {
    struct Case {
        const char* name;
        bool onePage;
        int zoomMode;
        int layoutMode, columns;
        int expectedMode, expectedZoomMode;
    };
    const Case cases[] = {
        {"facing in one column is single page", false, kZoomCustom, 2, 1, kLayoutSinglePage, kZoomCustom},
        {"continuous facing in one column", false, kZoomCustom, 3, 1, kLayoutContinuous, kZoomCustom},
        {"continuous facing", false, kZoomCustom, 3, 2, kLayoutContinuousFacing, kZoomCustom},
        {"one page shows single page", true, kZoomCustom, 3, 4, kLayoutSinglePage, kZoomCustom},
        {"one page, continuous", true, kZoomCustom, 1, 1, kLayoutSinglePage, kZoomCustom},
        {"facing leaves fit visible", false, kZoomFitVisible, 2, 2, kLayoutFacing, kZoomActualSize},
        {"unknown request keeps the mode", false, kZoomCustom, 9, 3, kLayoutContinuous, kZoomCustom},
    };
    for (const Case& c : cases) {
        ViewerFixture f = OpenViewer(c.onePage ? OnePage() : TenPages(), kViewerDocumentLayout,
                                     ViewSetup(kLayoutContinuous, 1, 1.0f));
        f.viewer->SetZoomMode(c.zoomMode);
        f.viewer->SetPageLayout(c.layoutMode, c.columns);
        int mode = -1, columns = -1;
        f.viewer->GetPageLayout(&mode, &columns);
        EXPECT_EQ(mode, c.expectedMode) << c.name;
        EXPECT_EQ(columns, c.columns) << c.name;
        EXPECT_EQ(f.viewer->GetZoomMode(), c.expectedZoomMode) << c.name;
    }
}

TEST(ViewerLayout, RightToLeftReversesTheWholeDocumentOnlyForFlagOne) {
    for (int flag : {1, 2}) {
        ViewerFixture f = OpenViewer(TenPages(), kViewerDocumentLayout, ViewSetup(kLayoutContinuousFacing, 2, 0.25f));
        f.viewer->SetRightToLeft(flag);
        f.viewer->GoToPage(0, 0);
        const IntRect first = f.viewer->GetPageViewRect(flag == 1 ? 9 : 0, 1);
        const IntRect second = f.viewer->GetPageViewRect(flag == 1 ? 8 : 1, 1);
        const IntRect last = f.viewer->GetPageViewRect(flag == 1 ? 0 : 9, 1);
        EXPECT_EQ(first.top, second.top) << flag;
        EXPECT_LT(first.left, second.left) << flag;
        EXPECT_GT(last.top, first.top) << flag;
        EXPECT_EQ(last.left, second.left) << flag;  // the last page closes the last row on the right
    }
}

TEST(ViewerLayout, CoverPageStandsAloneInTheSecondColumn) {
    ViewSetupRecord setup = ViewSetup(kLayoutContinuousFacing, 2, 0.25f);
    setup.coverPage = 1;
    ViewerFixture f = OpenViewer(TenPages(), kViewerDocumentLayout, setup);
    EXPECT_EQ(f.viewer->GetCoverPageMode(), 1);
    EXPECT_EQ(f.viewer->GetRowCount(), 6);
    const IntRect cover = f.viewer->GetPageViewRect(0, 1);
    const IntRect left = f.viewer->GetPageViewRect(1, 1);
    const IntRect right = f.viewer->GetPageViewRect(2, 1);
    EXPECT_EQ(cover.left, right.left);
    EXPECT_LT(left.left, cover.left);
    EXPECT_EQ(left.top, right.top);
    EXPECT_GT(left.top, cover.top);
}

TEST(ViewerLayout, OneRowPagingStopsAtTheEndThenFlips) {
    // Single page at zoom 1: a page (792 high) is taller than the view (600).
    ViewerFixture f = OpenViewer(TenPages(), kViewerDocumentLayout, ViewSetup(kLayoutSinglePage, 1, 1.0f));
    f.viewer->ScrollBy(0, 150, 0);
    EXPECT_EQ(f.viewer->GetScrollY(), 150);
    f.viewer->ScrollBy(0, 150, 0);
    const int end = f.viewer->GetScrollY();
    EXPECT_EQ(end, 808 - 600);  // the page's band ends where the next row begins
    EXPECT_TRUE(f.host->visibleChanged.empty());
    f.viewer->ScrollBy(0, 50, 0);
    EXPECT_EQ(f.host->visibleChanged, std::vector<int>{1});
    EXPECT_EQ(f.viewer->GetScrollY(), 808);
    EXPECT_EQ(f.viewer->GetCurrentPage(f.viewer->GetScrollY()), 1);

    // Locked to the row, no scroll leaves the page.
    f.viewer->ScrollBy(0, 5000, 1);
    f.viewer->ScrollBy(0, 5000, 1);
    EXPECT_EQ(f.viewer->GetScrollY(), 808 + 808 - 600);
    EXPECT_EQ(f.host->visibleChanged, std::vector<int>{1});
}

TEST(ViewerLayout, HistoryKeepsDistinctStatesAndDropsTheForwardOnesOnPush) {
    ViewerFixture f = OpenViewer(TenPages(), kViewerDocumentLayout, ViewSetup(kLayoutContinuous, 1, 1.0f));
    f.viewer->PushHistory();
    f.viewer->PushHistory();
    EXPECT_EQ(f.viewer->CanGoBack(), 0);
    f.viewer->SetScrollY(1000);
    f.viewer->PushHistory();
    f.viewer->SetScrollY(2000);
    f.viewer->PushHistory();
    ASSERT_EQ(f.viewer->CanGoBack(), 1);
    f.viewer->GoBack();
    EXPECT_EQ(f.viewer->GetScrollY(), 1000);
    f.viewer->GoBack();
    EXPECT_EQ(f.viewer->GetScrollY(), 0);
    EXPECT_EQ(f.viewer->CanGoBack(), 0);
    EXPECT_EQ(f.viewer->CanGoForward(), 1);
    f.viewer->GoForward();
    EXPECT_EQ(f.viewer->GetScrollY(), 1000);
    f.viewer->SetScrollY(3000);
    f.viewer->PushHistory();
    EXPECT_EQ(f.viewer->CanGoForward(), 0);
    f.viewer->GoBack();
    EXPECT_EQ(f.viewer->GetScrollY(), 1000);
    f.viewer->ClearHistory();
    EXPECT_EQ(f.viewer->CanGoBack(), 0);
    EXPECT_EQ(f.viewer->CanGoForward(), 0);
}

TEST(ViewerLayout, ZoomModesAndLimits) {
    ViewerFixture f = OpenViewer(TenPages(), kViewerDocumentLayout, ViewSetup(kLayoutContinuous, 1, 1.0f));
    struct Case {
        int mode;
        float zoom;
        float expected;
    };
    for (const Case& c : {Case{kZoomCustom, 100, 64}, Case{kZoomCustom, 0.001f, 0.01f}, Case{kZoomCustom, 1.5f, 1.5f},
                          Case{kZoomActualSize, 3, 1}, Case{kZoomFitWidth, 1, (800 - 16) / 612.0f},
                          Case{kZoomFitHeight, 1, (600 - 16) / 792.0f}, Case{kZoomFitPage, 1, (600 - 16) / 792.0f}}) {
        f.viewer->SetZoom(c.mode, c.zoom, 0, 0, 1);
        EXPECT_FLOAT_EQ(f.viewer->GetZoom(), c.expected) << c.mode << " " << c.zoom;
        EXPECT_EQ(f.viewer->GetZoomMode(), c.mode);
    }
    EXPECT_FLOAT_EQ(f.viewer->GetZoomForMode(kZoomFitWidth), (800 - 16) / 612.0f);
    EXPECT_FLOAT_EQ(f.viewer->GetZoomForMode(kZoomKeep), 0.0f);
}

TEST(ViewerLayout, XyzDestinations) {
    ViewerFixture f = OpenViewer(TenPages(), kViewerDocumentLayout, ViewSetup(kLayoutContinuous, 1, 1.5f));
    struct Case {
        float zoom;
        int expectedMode;
        float expectedZoom;
    };
    for (const Case& c : {Case{0, kZoomCustom, 1.5f}, Case{1, kZoomActualSize, 1.0f}, Case{2, kZoomCustom, 2.0f}}) {
        f.viewer->SetZoom(kZoomCustom, 1.5f, 0, 0, 0);
        f.viewer->GoToXYZ(5, 0, 0, 792, c.zoom);
        EXPECT_EQ(f.viewer->GetZoomMode(), c.expectedMode) << c.zoom;
        EXPECT_FLOAT_EQ(f.viewer->GetZoom(), c.expectedZoom) << c.zoom;
        EXPECT_EQ(f.viewer->GetPageViewRect(5, 1).top, 0) << c.zoom;  // the top of page 6 at the view's top
    }
    // A point in the middle of the page comes to the view's top.
    f.viewer->SetZoom(kZoomCustom, 1.5f, 0, 0, 0);
    f.viewer->GoToXYZ(2, 0, 0, 396, 0);
    const IntRect page = f.viewer->GetPageViewRect(2, 1);
    EXPECT_EQ(page.top, -static_cast<int>(396 * 1.5f));
}

TEST(ViewerLayout, FitVisibleZoomsToWhatThePageShows) {
    // The pages' content (a heading at x 72 and a square ending at x 456) is narrower than the page.
    ViewerFixture f = OpenViewer(TenPages(), kViewerDocumentLayout, ViewSetup(kLayoutSinglePage, 1, 1.0f));
    f.viewer->SetZoom(kZoomFitVisible, 1, 0, 0, 1);
    const float zoom = f.viewer->GetZoom();
    EXPECT_NEAR(zoom, 800.0f / (456 - 72 + 4 + 1), 0.05f);
    EXPECT_GT(zoom, f.viewer->GetZoomForMode(kZoomFitWidth));
    f.host->Reset();
    f.viewer->GoToPage(3, 1);
    EXPECT_EQ(f.host->currentChanged, std::vector<int>{3});
    const IntRect page = f.viewer->GetPageViewRect(3, 1);
    EXPECT_NEAR(page.left, -(72 - 2) * zoom, 6);  // the content's left edge at the view's left edge
    EXPECT_LT(page.top, 0);
}

// A document whose second page has /UserUnit 2.
std::string UserUnitPdf() {
    return HandWrittenPdf({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] /UserUnit 2 >>",
    });
}

TEST(ViewerLayout, AUserUnitOfTwoDoublesThePage) {
    const std::filesystem::path file = pelcaro_test::NewTempFolder("viewer") / "user-unit.pdf";
    pelcaro_test::WriteFile(file, UserUnitPdf());
    ViewerFixture f = OpenViewer(file, kViewerDocumentLayout, ViewSetup(kLayoutContinuous, 1, 1.0f), 2000, 2000);
    const IntRect plain = f.viewer->GetPageViewRect(0, 1);
    const IntRect doubled = f.viewer->GetPageViewRect(1, 1);
    EXPECT_EQ(plain.right - plain.left, 300);
    EXPECT_EQ(doubled.right - doubled.left, 600);
    EXPECT_EQ(doubled.bottom - doubled.top, 800);
}

// The widths of the pages as the viewer lays them out, in points at zoom 1 and 72 dpi.
std::vector<int> LaidOutWidths(IPDF_Viewer& viewer, int count) {
    std::vector<int> widths;
    for (int i = 0; i < count; ++i) {
        const IntRect rect = viewer.GetPageViewRect(i, 1);
        widths.push_back(rect.right - rect.left);
    }
    return widths;
}

// Pages inherit their size from the nodes above them, a nested node comes first.
TEST(ViewerLayout, PagesOfANestedTreeTakeTheirOwnOrInheritedSizes) {
    const std::filesystem::path file = pelcaro_test::NewTempFolder("viewer") / "nested-tree.pdf";
    pelcaro_test::WriteFile(file, HandWrittenPdf({
                                      "<< /Type /Catalog /Pages 2 0 R >>",
                                      "<< /Type /Pages /Kids [3 0 R 6 0 R] /Count 3 /MediaBox [0 0 200 200] >>",
                                      "<< /Type /Pages /Parent 2 0 R /Kids [4 0 R 5 0 R] /Count 2 "
                                      "/MediaBox [0 0 300 300] >>",
                                      "<< /Type /Page /Parent 3 0 R >>",
                                      "<< /Type /Page /Parent 3 0 R /MediaBox [0 0 400 400] >>",
                                      "<< /Type /Page /Parent 2 0 R >>",
                                  }));
    ViewerFixture f = OpenViewer(file, kViewerDocumentLayout, ViewSetup(kLayoutContinuous, 1, 1.0f));
    EXPECT_EQ(LaidOutWidths(*f.viewer, 3), (std::vector<int>{300, 400, 200}));
}

// The viewer stays alive while the organiser changes the pages; once told, it lays out the
// pages the document holds now, in their new order.
TEST(ViewerLayout, PageEditsAreLaidOutInTheirNewOrder) {
    pelcaro_test::PdfBuilder builder;
    for (const float width : {100.0f, 200.0f, 300.0f, 400.0f, 500.0f}) {
        pelcaro_test::TestPage page;
        page.width = width;
        page.height = 600;
        builder.AddPage(page);
    }
    const std::filesystem::path file = builder.WriteTo(pelcaro_test::NewTempFolder("viewer") / "widths.pdf");
    ViewerFixture f = OpenViewer(file, kViewerDocumentLayout, ViewSetup(kLayoutContinuous, 1, 1.0f));
    ASSERT_EQ(LaidOutWidths(*f.viewer, 5), (std::vector<int>{100, 200, 300, 400, 500}));
    pelcaro_test::Released<IPDF_PageOrganizer> organizer(f.document->CreatePageOrganizer());
    struct Step {
        const char* edit;
        std::function<void()> apply;
        std::vector<int> widths;
    };
    const std::vector<Step> steps = {
        {"first and last exchanged", [&] { organizer->MovePage(0, 4); }, {500, 200, 300, 400, 100}},
        {"second taken out", [&] { organizer->DeletePages(1, 1); }, {500, 300, 400, 100}},
        {"blank page put first", [&] { organizer->InsertBlankPage(0, 250, 600); }, {250, 500, 300, 400, 100}},
        {"two moved to the front",
         [&] {
             const int moved[] = {3, 4};
             organizer->MovePages(0, moved, 2);
         },
         {400, 100, 250, 500, 300}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.edit);
        step.apply();
        f.viewer->ReloadPages();
        EXPECT_EQ(LaidOutWidths(*f.viewer, static_cast<int>(step.widths.size())), step.widths);
        // Turning the view lays the pages out again from the tree as it is.
        f.viewer->SetRotation(1);
        f.viewer->SetRotation(0);
        EXPECT_EQ(LaidOutWidths(*f.viewer, static_cast<int>(step.widths.size())), step.widths);
    }
}

// What ContinueLayout answers, call by call, until the layout is exact.
std::vector<int> ReadEstimatedSizes(IPDF_Viewer& viewer) {
    std::vector<int> answers;
    do {
        answers.push_back(viewer.ContinueLayout());
    } while (answers.back() > 0 && answers.size() < 1000);
    return answers;
}

// The top of a page in the document, one column at zoom 1: the top margin, then each page
// above with the gap below it.
int DocumentTop(const MixedPages& pages, int pageIndex) {
    int top = 8;
    for (int i = 0; i < pageIndex; ++i)
        top += pages.sizes[static_cast<size_t>(i)].height + 8;
    return top;
}

TEST(ViewerLayout, TheFirstScreenIsDrawnBeforeTheOtherSizesAreRead) {
    const MixedPages& pages = ThreeHundredMixedPages();
    ViewerFixture f = OpenViewer(pages.file, kViewerDocumentLayout, ViewSetup(kLayoutContinuous, 1, 0.5f), 800, 1200);
    ASSERT_NE(f.viewer->RenderView(0), nullptr);
    // The pages drawn have their own sizes, the turned second page among them.
    ASSERT_TRUE(f.host->visible.count(1));
    for (const int page : f.host->visible) {
        const IntRect rect = f.viewer->GetPageViewRect(page, 0);
        EXPECT_EQ(rect.right - rect.left, pages.sizes[static_cast<size_t>(page)].width / 2) << page;
        EXPECT_EQ(rect.bottom - rect.top, pages.sizes[static_cast<size_t>(page)].height / 2) << page;
    }
    // Most sizes are still to read after the first screen and one slice, and the slices that
    // follow read them all.
    const std::vector<int> answers = ReadEstimatedSizes(*f.viewer);
    EXPECT_GT(answers.front(), 100);
    EXPECT_GT(answers.size(), 2u);
    EXPECT_TRUE(std::is_sorted(answers.rbegin(), answers.rend()));
    EXPECT_EQ(answers.back(), 0);
    EXPECT_EQ(f.viewer->ContinueLayout(), 0);
}

TEST(ViewerLayout, SlicesCorrectTheLayoutAroundThePageInView) {
    const MixedPages& pages = ThreeHundredMixedPages();
    int documentHeight = 8;
    for (const MixedPages::Size& size : pages.sizes)
        documentHeight += size.height + 8;
    struct Case {
        const char* name;
        std::function<void(IPDF_Viewer&)> go;
        int page;  // the page whose place in view is kept
    };
    const Case cases[] = {
        {"a page in the middle", [](IPDF_Viewer& viewer) { viewer.GoToPage(150, 0); }, 150},
        {"the end", [](IPDF_Viewer& viewer) { viewer.SetScrollY(1 << 30); }, 299},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewerFixture f = OpenViewer(pages.file, kViewerDocumentLayout, ViewSetup(kLayoutContinuous, 1, 1.0f));
        c.go(*f.viewer);
        ASSERT_NE(f.viewer->RenderView(0), nullptr);
        const IntRect seen = f.viewer->GetPageViewRect(c.page, 0);
        ASSERT_GT(f.viewer->ContinueLayout(), 0);
        EXPECT_EQ(ReadEstimatedSizes(*f.viewer).back(), 0);
        const IntRect now = f.viewer->GetPageViewRect(c.page, 1);
        EXPECT_EQ(now.top, seen.top);
        EXPECT_EQ(now.bottom, seen.bottom);
        int width = 0;
        int height = 0;
        f.viewer->GetDocSize(&width, &height);
        EXPECT_EQ(height, documentHeight);
        EXPECT_EQ(width, 792 + 16);
        for (const int page : {c.page, 0, 77, 299})
            EXPECT_EQ(f.viewer->GetPageViewRect(page, 1).top + f.viewer->GetScrollY(), DocumentTop(pages, page))
                << page;
    }
}

TEST(ViewerLayout, FitWidthFitsTheWidestPageOnceItsSizeIsRead) {
    ViewSetupRecord setup = ViewSetup(kLayoutContinuous, 1, 1.0f);
    setup.zoomMode = kZoomFitWidth;
    ViewerFixture f = OpenViewer(ThreeHundredMixedPages().file, kViewerDocumentLayout, setup);
    ASSERT_NE(f.viewer->RenderView(0), nullptr);
    EXPECT_EQ(ReadEstimatedSizes(*f.viewer).back(), 0);
    EXPECT_FLOAT_EQ(f.viewer->GetZoom(), (800.0f - 16) / 792);
    EXPECT_EQ(f.viewer->GetPageViewRect(0, 1).top, 8);
}

}  // namespace
