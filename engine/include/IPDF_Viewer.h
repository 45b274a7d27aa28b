// The page viewer: lays a document's pages out in view pixels, renders the visible ones
// progressively into one view bitmap, scrolls, zooms, navigates and keeps a view history.
// The caller implements IPDF_ViewerHost: it supplies the document and pages and receives
// drawing, page and timer events.
#pragma once

#include <cstdint>

#include "pdsdk_types.h"

class IPDF_Document;
class IPDF_Page;
class IPDF_DIBitmap;

// IPDF_Viewer::Initialize layout kinds.
enum PDSDK_ViewerLayoutKind : int {
    kViewerDocumentLayout = 0,
    kViewerThumbnailGrid = 1,
};

// Page layout modes.
enum PDSDK_PageLayoutMode : int {
    kLayoutSinglePage = 0,
    kLayoutContinuous = 1,
    kLayoutFacing = 2,            // multi-column, one row at a time
    kLayoutContinuousFacing = 3,  // multi-column, all rows
};

// Zoom modes.
enum PDSDK_ZoomMode : int {
    kZoomKeep = 0,
    kZoomCustom = 1,
    kZoomActualSize = 2,
    kZoomFitPage = 3,
    kZoomFitWidth = 4,
    kZoomFitHeight = 5,
    kZoomFitRect = 6,
    kZoomFitVisible = 7,
};

// IPDF_Viewer::SetupView: the whole view set at once. Sizes are pixels.
struct ViewSetupRecord {
    int32_t layoutMode;
    int32_t columns;
    int32_t zoomMode;
    float zoom;
    int32_t coverPage;
    int32_t reserved1;
    int32_t reserved2;
    int32_t rotation;  // quarter turns, 0-3
    int32_t sideMargin;
    int32_t topMargin;
    int32_t rowGap;  // also the bottom margin
    int32_t horizontalPageGap;
    int32_t verticalPageGap;
    int32_t columnGap;
};

// Implemented by the caller. The engine calls it on the thread that drives the viewer; the
// host may call any viewer operation from these callbacks except destroying the viewer.
// Bitmaps passed in are borrowed for the call only.
class IPDF_ViewerHost {
public:
    // The document shown, the same object for the viewer's life.
    virtual IPDF_Document* GetDocument() = 0;
    // The page of the index, owned by the host and valid while the viewer uses it; or null.
    virtual IPDF_Page* GetPage(int pageIndex) = 0;
    // Not called by the engine.
    virtual int ParsePage(int pageIndex) = 0;
    virtual int ReservedQuery() = 0;
    virtual uint32_t GetTimeMs() = 0;
    // Around every ContinueRender.
    virtual void OnBeginDraw(IPDF_DIBitmap* viewBitmap) = 0;
    virtual void OnEndDraw(IPDF_DIBitmap* viewBitmap) = 0;
    // Once a render pass, first: paints the whole view bitmap, whose pixels are undefined
    // before (a host that does not gets the pages over whatever the bitmap held).
    virtual void OnDrawBackground(IPDF_DIBitmap* viewBitmap) = 0;
    // Once a render pass for each page near the client area, before its page rectangle is
    // filled: may draw around the page (frame, shadow).
    virtual void OnDrawPage(IPDF_DIBitmap* viewBitmap, int pageIndex) = 0;
    virtual void OnPageVisibilityChanged(int pageIndex, int visible) = 0;
    virtual void OnCurrentPageFound(int pageIndex) = 0;
    // From StartRenderTimer until StopRenderTimer the host calls IPDF_Viewer::ContinueRender
    // repeatedly from its event loop and repaints with the view bitmap.
    virtual void StartRenderTimer() = 0;
    virtual void StopRenderTimer() = 0;
    virtual void ReservedEvent() = 0;
    virtual void OnCurrentPageChanged(int pageIndex) = 0;
    // One-row layouts: scrolling moved to another row, whose first page is given.
    virtual void OnVisiblePageChanged(int pageIndex) = 0;

protected:
    ~IPDF_ViewerHost() = default;
};

// Made by PDSDK_NewViewer and destroyed with delete; Initialize must be called before any
// other operation. Page indexes without a page answer empty rectangles or 0.
class IPDF_Viewer {
public:
    virtual ~IPDF_Viewer() = default;
    // The host must outlive the viewer.
    virtual void Initialize(IPDF_ViewerHost* host, int layoutKind) = 0;
    // A width or height of 0 is ignored.
    virtual void SetClientSize(int width, int height) = 0;
    virtual void SetupView(int dpiX, int dpiY, const ViewSetupRecord& setup) = 0;
    virtual void SetPageLayout(int layoutMode, int columns) = 0;
    virtual void GetPageLayout(int* layoutMode, int* columns) = 0;
    virtual void SetZoomMode(int zoomMode) = 0;
    virtual int GetZoomMode() = 0;
    virtual void SetRotation(int quarterTurns) = 0;
    virtual int GetRotation() = 0;
    // These flags are on exactly when the argument is 1.
    virtual void SetRightToLeft(int flag) = 0;
    virtual void SetCoverPageMode(int flag) = 0;
    virtual int GetCoverPageMode() = 0;
    // On (SetupView turns it on): the pages are rendered with their annotations and form
    // fields as their appearance streams draw them.
    virtual void SetDisplayFlag(int flag) = 0;
    // The view bitmap, borrowed until the next RenderView or the viewer's end; null before the
    // client size is known. untilDone 0 renders everything now; any other value renders one
    // step and leaves the rest to ContinueRender.
    virtual IPDF_DIBitmap* RenderView(int untilDone) = 0;
    // One rendering step; nonzero while rendering work remains.
    virtual int ContinueRender() = 0;
    // The viewer reads the sizes of the pages of the first screen, lays the others out with an
    // estimate and reads their sizes a slice a call (the host calls this from its event loop
    // once the first pages are shown), correcting the layout around the page in view; the
    // thumbnail grid's cells stay where they are.
    // Answers how many pages are still laid out with an estimate; 0 once the layout is exact.
    // A page the host asks about (its rectangles, going to it) has its real size at once, but
    // for a thumbnail grid's cell, which is one size whatever the page.
    virtual int ContinueLayout() = 0;
    virtual int GetLastRenderedPage() = 0;
    // The page's rectangle in view pixels; recomputed from the layout when recompute is
    // nonzero, else as the last render pass placed it.
    virtual IntRect GetPageViewRect(int pageIndex, int recompute) = 0;
    // The page's slot in the layout, in view pixels.
    virtual IntRect GetPageDocRect(int pageIndex) = 0;
    virtual int IsPageVisible(int pageIndex) = 0;
    virtual void GetDocSize(int* width, int* height) = 0;
    virtual int GetScrollX() = 0;
    virtual int GetScrollY() = 0;
    virtual void SetScrollX(int x) = 0;
    virtual void SetScrollY(int y) = 0;
    virtual void ScrollBy(int dx, int dy, int rowLock) = 0;
    // A /XYZ destination: left and top in page space; zoom 0 keeps the zoom, 1 is actual size.
    virtual void GoToXYZ(int pageIndex, int reserved, float left, float top, float zoom) = 0;
    virtual void GoToPoint(int pageIndex, float x, float y) = 0;
    virtual void GoToPage(int pageIndex, int fit) = 0;
    // rectHeight and rectWidth: the rectangle (pixels at zoom 1) of the fit-rectangle mode.
    virtual void SetZoom(int zoomMode, float zoom, int rectHeight, int rectWidth, int fit) = 0;
    virtual float GetZoom() = 0;
    virtual float GetZoomForMode(int zoomMode) = 0;
    virtual void ScrollToPage(int pageIndex) = 0;
    virtual int GetCurrentPage(int y) = 0;
    virtual void ClearHistory() = 0;
    virtual void PushHistory() = 0;
    virtual void GoBack() = 0;
    virtual void GoForward() = 0;
    virtual int CanGoBack() = 0;
    virtual int CanGoForward() = 0;
    virtual void InvalidateView() = 0;
    // Pages were added, removed or replaced: every page view is made again.
    virtual void ReloadPages() = 0;
    virtual int GetColumnSetting() = 0;
    virtual int GetRowCount() = 0;
    virtual int GetColumnCount() = 0;
    // A link of the page at the page-space point that leads to a place in this document:
    // the view goes there and the answer is 1. Any other point or link moves nothing: 0.
    virtual int GoToLinkAt(int pageIndex, float x, float y) = 0;
};
