// The viewer renders what a scroll position and zoom show: the right pages asked of the
// host in every layout, the render timer started and stopped around the work, pixels equal
// to a direct rendering, and a scrolled view equal to a fresh one.
#include <gtest/gtest.h>

#include <fstream>

#include "IPDF_Matrix.h"
#include "IPDF_RenderContext.h"
#include "hand_made_pdf.h"
#include "pdsdk.h"
#include "support/test_env.h"
#include "viewer_fixture.h"

namespace {

using namespace render_test;

// Each case opens its own viewer, sets kind, layout, zoom and scroll, clears the host's records
// and renders once. Worked example at zoom 1, scrolled to 700: pages start about every 800 rows,
// so rows 700 to 1300 hold the last 92 rows of page 0 and the first 500 of page 1. Both must be
// asked for, and page 1 is the expected current page.
TEST(ViewerRender, AsksForTheVisiblePagesOfEachLayoutScrollAndZoom) {
    struct Case {
        const char* name;
        int kind;
        int layoutMode;
        int columns;
        float zoom;
        int scrollY;
        // Compared as an exact set, so a page loaded beyond the view fails the case just as a
        // missing one does.
        std::set<int> pages;
        int current;
    };
    // Pages are 612 x 792 at zoom 1, 8 pixels apart; the view is 800 x 600.
    const Case cases[] = {
        {"continuous at the top", kViewerDocumentLayout, kLayoutContinuous, 1, 1.0f, 0, {0}, 0},
        {"continuous between pages", kViewerDocumentLayout, kLayoutContinuous, 1, 1.0f, 700, {0, 1}, 1},
        {"continuous further down", kViewerDocumentLayout, kLayoutContinuous, 1, 1.0f, 2500, {3}, 3},
        {"continuous half size", kViewerDocumentLayout, kLayoutContinuous, 1, 0.5f, 0, {0, 1}, 0},
        {"continuous quarter size", kViewerDocumentLayout, kLayoutContinuous, 1, 0.25f, 0, {0, 1, 2}, 0},
        {"continuous facing", kViewerDocumentLayout, kLayoutContinuousFacing, 2, 0.5f, 0, {0, 1, 2, 3}, 0},
        {"continuous facing scrolled", kViewerDocumentLayout, kLayoutContinuousFacing, 2, 0.5f, 500, {2, 3, 4, 5}, 2},
        {"facing", kViewerDocumentLayout, kLayoutFacing, 2, 0.5f, 0, {0, 1}, 0},
        {"single page", kViewerDocumentLayout, kLayoutSinglePage, 1, 1.0f, 0, {0}, 0},
        {"single page, next row", kViewerDocumentLayout, kLayoutSinglePage, 1, 1.0f, 820, {1}, 1},
        {"thumbnails", kViewerThumbnailGrid, kLayoutContinuous, 1, 0.5f, 0, {0, 1, 2, 3}, 0},
        {"thumbnails scrolled", kViewerThumbnailGrid, kLayoutContinuous, 1, 0.5f, 500, {2, 3, 4, 5}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewerFixture f = OpenViewer(TenPages(), c.kind, ViewSetup(c.layoutMode, c.columns, c.zoom));
        // The grid cases say one column yet expect two pages across: at zoom 0.5 a page is 306
        // wide, and two fit in 800.
        if (c.kind == kViewerThumbnailGrid)
            f.viewer->SetZoom(kZoomCustom, c.zoom, 0, 0, 0);
        if (c.scrollY)
            f.viewer->SetScrollY(c.scrollY);
        // Cleared after the set-up and scrolling, so that the counts below belong to the render
        // alone.
        f.host->Reset();
        // With 0 the render finishes inside the call, which is why the timer has already started
        // and stopped once without anyone running it.
        ASSERT_NE(f.viewer->RenderView(0), nullptr);
        EXPECT_EQ(f.host->requested, c.pages);
        EXPECT_EQ(f.host->visible, c.pages);
        // Goes through all ten pages, so the pages out of view must also report that they are not
        // visible.
        for (int page = 0; page < 10; ++page)
            EXPECT_EQ(f.viewer->IsPageVisible(page) != 0, c.pages.count(page) == 1) << page;
        EXPECT_EQ(f.host->timerStarts, 1);
        EXPECT_EQ(f.host->timerStops, 1);
        EXPECT_EQ(f.host->currentFound, c.current);
        EXPECT_EQ(f.viewer->GetLastRenderedPage(), c.current);
    }
}

TEST(ViewerRender, TheTimerRunsWhileStepsRemainAndOnlyWhenTheViewChanged) {
    ViewerFixture f = OpenViewer(TenPages(), kViewerDocumentLayout, ViewSetup(kLayoutContinuous, 1, 2.0f));
    // With 1 the call may return while steps remain; the host's timer then has to drive them to
    // the end.
    IPDF_DIBitmap* bitmap = f.viewer->RenderView(1);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(f.host->timerStarts, 1);
    f.host->RunTimer(f.viewer.get());
    EXPECT_EQ(f.host->timerStops, 1);
    // Zero means no step is left once the timer has stopped.
    EXPECT_EQ(f.viewer->ContinueRender(), 0);

    f.host->Reset();
    EXPECT_EQ(f.viewer->RenderView(1), bitmap);  // nothing changed: no new pass
    EXPECT_EQ(f.host->timerStarts, 0);
    EXPECT_EQ(f.host->backgrounds, 0);

    // The unchanged render above left the counters at zero, so counts of exactly one below come
    // from this scroll without another reset.
    f.viewer->ScrollBy(0, 40, 0);
    f.viewer->RenderView(1);
    EXPECT_EQ(f.host->timerStarts, 1);
    EXPECT_EQ(f.host->backgrounds, 1);
    f.host->RunTimer(f.viewer.get());
    EXPECT_EQ(f.host->timerStops, 1);
}

// The view's pixels inside a rectangle.
RgbImage Crop(const IPDF_DIBitmap& view, const IntRect& r) {
    RgbImage image = FromBitmap(view);
    RgbImage crop;
    crop.width = r.right - r.left;
    crop.height = r.bottom - r.top;
    // Copies row by row, three bytes a pixel, right and bottom excluded. In an image 800 wide, row
    // 2 with left 170 starts at byte (2 * 800 + 170) * 3 = 5310. Nothing is clipped here, so the
    // rectangle must lie inside the bitmap.
    for (int y = r.top; y < r.bottom; ++y)
        crop.rgb.insert(crop.rgb.end(), image.rgb.begin() + (static_cast<size_t>(y) * image.width + r.left) * 3,
                        image.rgb.begin() + (static_cast<size_t>(y) * image.width + r.right) * 3);
    return crop;
}

TEST(ViewerRender, PagePixelsEqualADirectRendering) {
    // At 0.75 a page is 459 x 594, so nearly all of it fits in the 600 rows of the view.
    ViewerFixture f = OpenViewer(TenPages(), kViewerDocumentLayout, ViewSetup(kLayoutContinuous, 1, 0.75f));
    IPDF_DIBitmap* view = f.viewer->RenderView(0);
    ASSERT_NE(view, nullptr);
    // The size for the direct rendering comes from the viewer's own rectangle, so both use the
    // same rounding of the page size.
    const IntRect rect = f.viewer->GetPageViewRect(0, 0);
    ASSERT_GT(rect.right - rect.left, 0);
    ASSERT_GE(rect.top, 0);

    Owned<IPDF_Page> page(f.document->LoadPage(0));
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    Owned<IPDF_DIBitmap> direct(PDSDK_NewDIBitmap(kBitmapRgb, width, height));
    // The direct bitmap needs its own white ground, since nothing else paints paper behind the
    // page.
    direct->Clear(0xFFFFFFFF);
    // The identity is only a starting value; the display matrix for a width x height page replaces
    // it.
    Owned<IPDF_Matrix> matrix(PDSDK_NewMatrix(1, 0, 0, 1, 0, 0));
    page->GetDisplayMatrix(matrix.get(), 0, 0, width, height, 0);
    Owned<IPDF_RenderContext> context(PDSDK_NewRenderContext());
    context->AddPageLayer(page.get(), matrix.get());
    context->RenderToBitmap(direct.get(), matrix.get(), RenderOptionRecord{0, 0xFFFFFF, 0, 1});

    // Margins can push the page past the view's last row. With a top of 8 the bottom would be 602,
    // so it is cut to 600 and both crops are 592 rows high.
    const IntRect visible{rect.left, rect.top, rect.right, std::min(rect.bottom, view->GetHeight())};
    const RgbImage expected = Crop(*direct, IntRect{0, 0, width, visible.bottom - rect.top});
    const Difference d = Compare(Crop(*view, visible), expected);
    EXPECT_LT(d.meanAbsolute, 0.5);
    EXPECT_LT(d.strongFraction, 0.001);
    // One exact sample beside the averaged limits. It relies on the page being centred: column 400
    // is the middle of the view, as width / 2 is of the direct bitmap.
    EXPECT_EQ(ViewPixel(*view, 400, rect.top + height / 2), ViewPixel(*direct, width / 2, height / 2));
}

TEST(ViewerRender, AScrolledViewEqualsAFreshOne) {
    struct Case {
        int dx, dy;
    };
    // A short and a long move down, a move up, and one along both axes.
    for (const Case& c : {Case{0, 10}, Case{0, 333}, Case{0, -5}, Case{25, 40}}) {
        ViewerFixture moved = OpenViewer(TenPages(), kViewerDocumentLayout, ViewSetup(kLayoutContinuous, 1, 1.5f));
        moved.viewer->SetScrollX(100);
        moved.viewer->SetScrollY(600);
        // Without this render nothing would be drawn before the scroll, and the case would compare
        // two fresh views.
        moved.viewer->RenderView(0);
        moved.viewer->ScrollBy(c.dx, c.dy, 0);
        IPDF_DIBitmap* scrolled = moved.viewer->RenderView(0);

        ViewerFixture fresh = OpenViewer(TenPages(), kViewerDocumentLayout, ViewSetup(kLayoutContinuous, 1, 1.5f));
        // Positions are read back from the moved viewer, because a scroll may be clamped: at zoom
        // 1.5 a page is 918 wide in a view of 800, so 100 + 25 can exceed the range. For the same
        // reason only the vertical position is checked against a computed value.
        fresh.viewer->SetScrollX(moved.viewer->GetScrollX());
        fresh.viewer->SetScrollY(moved.viewer->GetScrollY());
        IPDF_DIBitmap* direct = fresh.viewer->RenderView(0);
        ASSERT_EQ(fresh.viewer->GetScrollY(), 600 + c.dy);
        const Difference d = Compare(FromBitmap(*scrolled), FromBitmap(*direct));
        EXPECT_LT(d.meanAbsolute, 0.5) << c.dx << "," << c.dy;
        EXPECT_LT(d.strongFraction, 0.001) << c.dx << "," << c.dy;
    }
}

TEST(ViewerRender, APageTheHostCannotGiveIsAnEmptyPage) {
    ViewerFixture f = OpenViewer(TenPages(), kViewerDocumentLayout, ViewSetup(kLayoutContinuous, 1, 0.5f));
    // Page 1 is in view at this zoom, so the render does meet the refusal; it must still come to
    // an end and stop its timer.
    f.host->refused = {1};
    IPDF_DIBitmap* view = f.viewer->RenderView(0);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(f.host->timerStops, 1);
    const IntRect first = f.viewer->GetPageViewRect(0, 0);
    const IntRect second = f.viewer->GetPageViewRect(1, 0);
    const int middleX = (first.left + first.right) / 2;
    EXPECT_NE(ViewPixel(*view, middleX, (first.top + first.bottom) / 2), 0xFFFFFFu);
    // At half size page 1 starts near row 404 and its centre lies near row 602, below the view, so
    // the sample is held to the last row, 599.
    EXPECT_EQ(ViewPixel(*view, middleX, std::min((second.top + second.bottom) / 2, 599)), 0xFFFFFFu);
}

TEST(ViewerRender, ShowingPagesLeavesTheirObjectsUnbuilt) {
    ViewerFixture f = OpenViewer(TenPages(), kViewerDocumentLayout, ViewSetup(kLayoutContinuous, 1, 0.5f));
    ASSERT_NE(f.viewer->RenderView(0), nullptr);
    f.host->RunTimer(f.viewer.get());
    // Without a visible page the loop below would check nothing and pass.
    ASSERT_FALSE(f.host->visible.empty());
    for (int index : f.host->visible) {
        IPDF_Page* page = f.host->GetPage(index);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->IsParsed(), 0) << index;
    }
}

// A square drawn in screen mode over white stays white; the view draws such a page on a
// transparent backdrop, where the square keeps its colour, without building its objects.
TEST(ViewerRender, APageBlendingWithTheBackdropIsDrawnOnATransparentOne) {
    objects_test::HandMadePage blended;
    blended.resources = "/ExtGState << /Screen << /BM /Screen >> >>";
    // Screen gives b + s - b * s for each channel, so over white (b = 1) red becomes white. The
    // square spans 50 to 150 both ways and has to cover the page's centre, where the sample is
    // taken.
    blended.content = "/Screen gs 1 0 0 rg 50 50 100 100 re f";
    const std::filesystem::path file = pelcaro_test::NewTempFolder("viewer-blend") / "screen.pdf";
    // The temporary stream is destroyed at the end of this statement, so the file is flushed and
    // closed before the viewer opens it.
    std::ofstream(file, std::ios::binary) << blended.Bytes();
    ViewerFixture f = OpenViewer(file, kViewerDocumentLayout, ViewSetup(kLayoutContinuous, 1, 1.0f));
    IPDF_DIBitmap* view = f.viewer->RenderView(0);
    ASSERT_NE(view, nullptr);
    f.host->RunTimer(f.viewer.get());
    const IntRect rect = f.viewer->GetPageViewRect(0, 0);
    EXPECT_EQ(ViewPixel(*view, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2), 0xFF0000u);
    EXPECT_EQ(f.host->GetPage(0)->IsParsed(), 0);
}

TEST(ViewerRender, OneViewBitmapWrapperForTheViewersLife) {
    // Put together by hand to render before a client size is set. The order matters: the host
    // needs the document, and the viewer needs the host.
    ViewerFixture f;
    f.document = OpenDocument(TenPages());
    f.host = std::make_unique<TestHost>(f.document.get());
    f.viewer.reset(PDSDK_NewViewer());
    f.viewer->Initialize(f.host.get(), kViewerDocumentLayout);
    f.viewer->SetupView(72, 72, ViewSetup(kLayoutContinuous, 1, 1.0f));
    EXPECT_EQ(f.viewer->RenderView(0), nullptr);  // no client area yet
    // A height alone is not enough; a width of zero still leaves no view to draw.
    f.viewer->SetClientSize(0, 100);
    EXPECT_EQ(f.viewer->RenderView(0), nullptr);
    f.viewer->SetClientSize(800, 600);
    f.viewer->GoToPage(0, 0);
    IPDF_DIBitmap* first = f.viewer->RenderView(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetWidth(), 800);
    f.viewer->SetClientSize(640, 480);
    IPDF_DIBitmap* second = f.viewer->RenderView(0);
    // The pointer survives a resize while the size behind it changes, so a caller may keep it but
    // must read width and height again after each render.
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->GetWidth(), 640);
    EXPECT_EQ(second->GetHeight(), 480);
}

}  // namespace
