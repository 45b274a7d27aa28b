// InnerViewer: the inner viewer. It owns the view state, the page views and the page
// layout, and renders the visible pages into one view bitmap: each render pass prepares the
// bitmap (background, page frames and fills, the reusable part of the previous frame) and
// gives every visible page its tiles, which the following steps render progressively, at
// most about 100 ms per visible page per step.
//
// The first layout, of the document or of the thumbnail grid, reads only the first page's size,
// without walking the page tree, and lays the others out with it; a render pass reads the sizes
// of the pages it shows before it places them, and ContinueLayout reads the rest a slice at a
// time, the layout corrected around the page in view.
#pragma once

#include <memory>
#include <vector>

#include "pdf-extensions/page_tree_walk.h"
#include "implementation/dibitmap.h"
#include "implementation/render/render_device.h"
#include "implementation/render/render_options.h"
#include "implementation/viewer/page_view.h"
#include "implementation/viewer/viewer_interfaces.h"

class InnerViewer final : public IPDF_InnerViewer {
public:
    InnerViewer(IPDF_ContentProvider* provider, int layoutKind);
    ~InnerViewer() override;

    void Release() override { delete this; }
    void SetClientSize(int width, int height) override;
    void SetResolution(int dpiX, int dpiY) override;
    void SetViewOptions(const ViewState& state) override;
    EngineBitmap* RenderView(bool oneStep) override;
    bool ContinueRender() override;
    int CountPages() override { return pageCount_; }
    IPDF_PageView* GetPageView(int pageIndex) override { return PageView(pageIndex); }
    IntRect GetPageDocRect(int pageIndex) override;
    int GetDocWidth() override { return layout_->GetDocWidth(); }
    int GetDocHeight() override { return layout_->GetDocHeight(); }
    int GetScrollX() override { return layout_->GetScrollX(); }
    int GetScrollY() override { return layout_->GetScrollY(); }
    void SetScrollX(int x) override { layout_->SetScrollX(x); }
    void SetScrollY(int y, bool pageFlip, bool rowLock) override { layout_->SetScrollY(y, pageFlip, rowLock); }
    void ScrollBy(int dx, int dy, bool rowLock) override { layout_->ScrollBy(dx, dy, rowLock); }
    void GoToPoint(int pageIndex, float x, float y) override { layout_->GoToPoint(pageIndex, x, y); }
    void GoToDest(pdf_obj* destination) override { layout_->GoToDest(destination); }
    void GoToPage(int pageIndex, bool fit) override { layout_->GoToPage(pageIndex, fit); }
    void SetZoom(int zoomMode, double zoom, int rectHeight, int rectWidth, bool fit) override {
        layout_->SetZoom(zoomMode, zoom, rectHeight, rectWidth, fit);
    }
    int GetZoomMode() override { return state_.zoomMode; }
    void SetZoomMode(int zoomMode) override { layout_->SetZoomMode(zoomMode); }
    double GetZoom() override { return state_.zoom; }
    void SetRotation(int quarterTurns) override;
    int GetRotation() override { return state_.rotation; }
    void SetPageLayout(int layoutMode, int columns) override { layout_->SetPageLayout(layoutMode, columns); }
    int GetPageLayout() override { return state_.layoutMode; }
    int GetColumnSetting() override { return state_.columns; }
    void SetTransparencyGrid(bool on) override { state_.transparencyGrid = on ? 1 : 0; }
    bool GetTransparencyGrid() override { return state_.transparencyGrid != 0; }
    void SetDisplayFlag(bool on) override;
    int GetLastRenderedPage() override { return lastCurrentPage_; }
    void ScrollToPage(int pageIndex) override { layout_->ScrollToPage(pageIndex); }
    int GetCurrentPage(int y) override { return layout_->GetCurrentPage(y); }
    double GetZoomForMode(int zoomMode) override { return layout_->GetZoomForMode(zoomMode); }
    pdsdk::RenderOptions& GetRenderOptions() override { return options_; }
    void SetCustomPageColor(bool on) override { state_.customPageColor = on ? 1 : 0; }
    void ClearHistory() override { layout_->ClearHistory(); }
    void PushHistory() override { layout_->PushHistory(); }
    void GoBack() override { layout_->GoBack(); }
    void GoForward() override { layout_->GoForward(); }
    bool CanGoBack() override { return layout_->CanGoBack(); }
    bool CanGoForward() override { return layout_->CanGoForward(); }
    ViewStateSnapshot* SaveViewState() override { return layout_->SaveViewState(); }
    void FreeViewState(ViewStateSnapshot* snapshot) override { layout_->FreeViewState(snapshot); }
    bool IsSameViewState(const ViewStateSnapshot* a, const ViewStateSnapshot* b) override {
        return layout_->IsSameViewState(a, b);
    }
    void RestoreViewState(const ViewStateSnapshot* snapshot) override { layout_->RestoreViewState(snapshot); }
    void SetViewMargins(int side, int top, int rowGap) override;
    void SetPageGaps(int horizontal, int vertical) override;
    void SetColumnGap(int gap) override { state_.columnGap = gap; }
    void SetCoverPageMode(bool on) override;
    bool GetCoverPageMode() override { return state_.coverPage != 0; }
    void SetRightToLeft(bool on) override { layout_->SetRightToLeft(on); }
    bool GetRightToLeft() override { return state_.rightToLeft != 0; }
    void SetViewEvents(IPDF_ViewEvents* events) override { events_ = events; }
    void InvalidateView() override;
    void ReloadPages(bool rebuild) override;
    void ForgetPage(int pageIndex) override;
    IPDF_PageView* InvalidatePage(int pageIndex) override;
    void LayoutPages() override;
    int ContinueLayout() override;
    void SetStopFlag(bool stop) override { stopFlag_ = stop; }
    int GetRowCount() override { return layout_->GetRowCount(); }
    int GetColumnCount() override { return layout_->GetColumnCount(); }

    // What the layouts and page views use.
    ViewState& State() { return state_; }
    IPDF_ContentProvider* Provider() const { return provider_; }
    IPDF_ViewerLayout* Layout() const { return layout_.get(); }
    IPDF_ViewEvents* Events() const { return events_; }
    // The page view with its real size, read now when the layout only estimated it.
    PageViewImpl* PageView(int pageIndex);
    // The page view as laid out, its size perhaps still the estimate.
    PageViewImpl* LaidOutView(int pageIndex);
    const fz_irect& ClientRect() const { return client_; }
    int DpiX() const { return dpiX_; }
    int DpiY() const { return dpiY_; }
    // The view must be rendered again; zoomChanged drops the previous frame.
    void MarkDirty(bool zoomChanged);
    // The view only moved by (dx, dy): the previous frame moves the other way.
    void MarkScrolled(int dx, int dy);
    // The 10 x 10 grey-and-white tile of the transparency grid.
    const EngineBitmap& Checkerboard();

private:
    int ReadPageCount();
    // The page's dictionary, looked up from the root of the tree; null when there is none.
    pdf_obj* LookUpPage(int pageIndex);
    // The page's dictionary from the list of the tree's pages, which one walk makes the first
    // time a page is asked for; looked up from the root when the list is not the whole tree.
    pdf_obj* ListedPage(int pageIndex);
    // Replaces the view's estimated size with the page's own; true when that moved the layout.
    bool ReadRealSize(PageViewImpl* view);
    // The pages in view get their real sizes before a pass places them; true when the layout
    // moved.
    bool ReadSizesInView();
    bool PreparePass();
    void UpdateVisibility();
    void FillPages();

    ViewState state_;
    IPDF_ContentProvider* provider_;
    IPDF_ViewEvents* events_ = nullptr;
    std::unique_ptr<IPDF_ViewerLayout> layout_;
    pdsdk::RenderOptions options_;
    std::vector<std::unique_ptr<PageViewImpl>> pageViews_;
    int pageCount_ = 0;
    // Only the first layout estimates sizes.
    bool estimateSizes_ = true;
    int estimated_ = 0;                          // page views whose size is the estimate
    int nextEstimated_ = 0;                      // where the next slice looks for them
    std::unique_ptr<pdsdk::PageList> pageList_;  // the pages' dictionaries, once a size is read from it
    fz_irect client_ = fz_empty_irect;
    int lastCurrentPage_ = 0;
    bool stopFlag_ = false;
    bool dirty_ = true;
    bool passRunning_ = false;
    int pending_ = 0;
    bool scrolled_ = false;
    bool zoomChanged_ = false;
    std::unique_ptr<EngineBitmap> viewBitmap_;
    std::unique_ptr<EngineBitmap> previousFrame_;
    // The view bitmap holds a finished frame, the previous one of the next pass.
    bool lastFrameFinished_ = false;
    int previousX_ = 0;
    int previousY_ = 0;
    int dpiX_ = 96;
    int dpiY_ = 96;
    std::unique_ptr<EngineBitmap> checkerboard_;
};
