// The engine-side interfaces of the viewer: the inner viewer that does the work, the page
// layouts, the page views, and the two objects that connect the inner viewer to the host.
#pragma once

#include <mupdf/pdf.h>

#include "pdsdk_types.h"
#include "implementation/viewer/view_state.h"

class PageImpl;
class EngineBitmap;
namespace pdsdk {
struct RenderOptions;
}

// One page of the viewer.
class IPDF_PageView {
public:
    // The rectangle in view pixels, recomputed from the layout first when recompute is set.
    virtual void GetViewRect(IntRect* out, bool recompute) = 0;
    virtual bool IsVisible() const = 0;
    virtual int GetPageIndex() const = 0;
    // The page's slot in the layout.
    virtual void GetDocRect(IntRect* out) = 0;

protected:
    ~IPDF_PageView() = default;
};

// How the inner viewer reaches the document and its pages.
class IPDF_ContentProvider {
public:
    virtual pdf_document* GetDocument() = 0;
    // The engine page of the index; null when the host has none.
    virtual PageImpl* GetPage(int pageIndex) = 0;
    // Whether a page that leaves the view keeps its decoded images.
    virtual bool KeepPageCache(int pageIndex) = 0;

protected:
    ~IPDF_ContentProvider() = default;
};

// What the inner viewer tells the host.
class IPDF_ViewEvents {
public:
    virtual void OnBeginDraw(EngineBitmap* viewBitmap) = 0;
    virtual void OnEndDraw(EngineBitmap* viewBitmap) = 0;
    virtual void OnDrawBackground(EngineBitmap* viewBitmap) = 0;
    virtual void OnDrawPage(EngineBitmap* viewBitmap, IPDF_PageView* page) = 0;
    virtual void OnPageVisibilityChanged(IPDF_PageView* page, bool visible) = 0;
    virtual void OnCurrentPageFound(IPDF_PageView* page) = 0;
    virtual void StartRenderTimer() = 0;
    virtual void StopRenderTimer() = 0;
    virtual void OnCurrentPageChanged(int pageIndex) = 0;
    virtual void OnVisiblePageChanged(int pageIndex) = 0;

protected:
    ~IPDF_ViewEvents() = default;
};

// Places pages in view pixels, owns zoom and scroll position, navigates and keeps the view
// history. The base answers every operation with an empty result and does nothing.
class IPDF_ViewerLayout {
public:
    virtual ~IPDF_ViewerLayout() = default;
    virtual IntRect GetPageViewRect(int) { return {}; }
    virtual IntRect GetPageDocRect(int) { return {}; }
    // Whether a page's slot depends on the page's size; when not, asking it reads no size.
    virtual bool SlotsFollowSizes() { return true; }
    virtual int GetDocWidth() { return 0; }
    virtual int GetDocHeight() { return 0; }
    virtual int GetScrollX() { return 0; }
    virtual int GetScrollY() { return 0; }
    virtual bool IsCurrentPageCandidate(int) { return false; }
    virtual void SetZoom(int, double, int, int, bool) {}
    virtual void SetZoomMode(int) {}
    virtual void SetPageLayout(int, int) {}
    virtual void GoToPoint(int, float, float) {}
    virtual void GoToDest(pdf_obj*) {}
    virtual void GoToPage(int, bool) {}
    virtual void SetRotation(int) {}
    virtual void SetScrollX(int) {}
    virtual void SetScrollY(int, bool, bool) {}
    virtual void ScrollBy(int, int, bool) {}
    virtual void SetRightToLeft(bool) {}
    virtual void OnResize(int, int) {}
    virtual void SetFirstVisiblePage(int) {}
    virtual void SetCurrentPage(int) {}
    virtual void ScrollToPage(int) {}
    virtual int GetCurrentPage(int) { return 0; }
    virtual double GetZoomForMode(int) { return 0.0; }
    virtual void ClearHistory() {}
    virtual void PushHistory() {}
    virtual void GoBack() {}
    virtual void GoForward() {}
    virtual bool CanGoBack() { return false; }
    virtual bool CanGoForward() { return false; }
    virtual bool IsSameViewState(const ViewStateSnapshot*, const ViewStateSnapshot*) { return false; }
    virtual ViewStateSnapshot* SaveViewState() { return nullptr; }
    virtual void FreeViewState(ViewStateSnapshot* snapshot) { delete snapshot; }
    virtual void RestoreViewState(const ViewStateSnapshot*) {}
    virtual void OnPageCountChanged() {}
    virtual void Invalidate() {}
    // A page's real size replaced the estimate it was laid out with: the layout is made again
    // on next need, the page in view kept where it is.
    virtual void OnPageSizeChanged() {}
    // Sizes were read: a fitting zoom is fitted again, around the page in view.
    virtual void RefitZoom() {}
    virtual int GetRowCount() { return 0; }
    virtual int GetColumnCount() { return 0; }
};

// The working core behind IPDF_Viewer: view state, page views, layout and the view bitmap.
class IPDF_InnerViewer {
public:
    virtual ~IPDF_InnerViewer() = default;
    virtual void Release() = 0;
    virtual void SetClientSize(int width, int height) = 0;
    virtual void SetResolution(int dpiX, int dpiY) = 0;
    virtual void SetViewOptions(const ViewState& state) = 0;
    // Starts a render pass when the view changed; renders it to the end unless oneStep.
    virtual EngineBitmap* RenderView(bool oneStep) = 0;
    virtual bool ContinueRender() = 0;
    virtual int CountPages() = 0;
    virtual IPDF_PageView* GetPageView(int pageIndex) = 0;
    // The page's slot in the layout, in view pixels.
    virtual IntRect GetPageDocRect(int pageIndex) = 0;
    virtual int GetDocWidth() = 0;
    virtual int GetDocHeight() = 0;
    virtual int GetScrollX() = 0;
    virtual int GetScrollY() = 0;
    virtual void SetScrollX(int x) = 0;
    virtual void SetScrollY(int y, bool pageFlip, bool rowLock) = 0;
    virtual void ScrollBy(int dx, int dy, bool rowLock) = 0;
    virtual void GoToPoint(int pageIndex, float x, float y) = 0;
    virtual void GoToDest(pdf_obj* destination) = 0;
    virtual void GoToPage(int pageIndex, bool fit) = 0;
    virtual void SetZoom(int zoomMode, double zoom, int rectHeight, int rectWidth, bool fit) = 0;
    virtual int GetZoomMode() = 0;
    virtual void SetZoomMode(int zoomMode) = 0;
    virtual double GetZoom() = 0;
    virtual void SetRotation(int quarterTurns) = 0;
    virtual int GetRotation() = 0;
    virtual void SetPageLayout(int layoutMode, int columns) = 0;
    virtual int GetPageLayout() = 0;
    virtual int GetColumnSetting() = 0;
    virtual void SetTransparencyGrid(bool on) = 0;
    virtual bool GetTransparencyGrid() = 0;
    virtual void SetDisplayFlag(bool on) = 0;
    virtual int GetLastRenderedPage() = 0;
    virtual void ScrollToPage(int pageIndex) = 0;
    virtual int GetCurrentPage(int y) = 0;
    virtual double GetZoomForMode(int zoomMode) = 0;
    // The caller may change the colour mode, colours and flags.
    virtual pdsdk::RenderOptions& GetRenderOptions() = 0;
    virtual void SetCustomPageColor(bool on) = 0;
    virtual void ClearHistory() = 0;
    virtual void PushHistory() = 0;
    virtual void GoBack() = 0;
    virtual void GoForward() = 0;
    virtual bool CanGoBack() = 0;
    virtual bool CanGoForward() = 0;
    virtual ViewStateSnapshot* SaveViewState() = 0;
    virtual void FreeViewState(ViewStateSnapshot* snapshot) = 0;
    virtual bool IsSameViewState(const ViewStateSnapshot* a, const ViewStateSnapshot* b) = 0;
    virtual void RestoreViewState(const ViewStateSnapshot* snapshot) = 0;
    virtual void SetViewMargins(int side, int top, int rowGap) = 0;
    virtual void SetPageGaps(int horizontal, int vertical) = 0;
    virtual void SetColumnGap(int gap) = 0;
    virtual void SetCoverPageMode(bool on) = 0;
    virtual bool GetCoverPageMode() = 0;
    virtual void SetRightToLeft(bool on) = 0;
    virtual bool GetRightToLeft() = 0;
    virtual void SetViewEvents(IPDF_ViewEvents* events) = 0;
    virtual void InvalidateView() = 0;
    virtual void ReloadPages(bool rebuild) = 0;
    // Drops the page view's bound page and its tiles; the page is asked for again on need.
    virtual void ForgetPage(int pageIndex) = 0;
    virtual IPDF_PageView* InvalidatePage(int pageIndex) = 0;
    virtual void LayoutPages() = 0;
    // Reads the sizes of the next pages laid out with an estimate; answers how many remain.
    virtual int ContinueLayout() = 0;
    virtual void SetStopFlag(bool stop) = 0;
    virtual int GetRowCount() = 0;
    virtual int GetColumnCount() = 0;
};
