// PageViewer: the viewer as the program sees it, a thin facade over the inner viewer.
#pragma once

#include <memory>

#include "IPDF_Viewer.h"
#include "implementation/dibitmap.h"
#include "implementation/viewer/host_bridge.h"
#include "implementation/viewer/inner_viewer.h"

// Owns the three objects behind the public viewer interface and forwards calls to the innermost of
// them. Initialize must succeed in creating them before any other call has an effect. Requests for
// position and zoom go inward, and RenderView brings the pixels back out through a wrapper that
// this class keeps. ForgetPage is not part of the overridden interface, so it is called on the
// concrete class.
class PageViewer final : public IPDF_Viewer {
public:
    // Defined in the source file; the members release everything themselves.
    ~PageViewer() override;

    void Initialize(IPDF_ViewerHost* host, int layoutKind) override;
    void SetClientSize(int width, int height) override;
    void SetupView(int dpiX, int dpiY, const ViewSetupRecord& setup) override;
    void SetPageLayout(int layoutMode, int columns) override;
    void GetPageLayout(int* layoutMode, int* columns) override;
    void SetZoomMode(int zoomMode) override;
    int GetZoomMode() override;
    void SetRotation(int quarterTurns) override;
    int GetRotation() override;
    void SetRightToLeft(int flag) override;
    void SetCoverPageMode(int flag) override;
    int GetCoverPageMode() override;
    void SetDisplayFlag(int flag) override;
    // The returned bitmap belongs to the viewer, and the next render may point it at other pixels.
    IPDF_DIBitmap* RenderView(int untilDone) override;
    int ContinueRender() override;
    int ContinueLayout() override;
    int GetLastRenderedPage() override;
    IntRect GetPageViewRect(int pageIndex, int recompute) override;
    IntRect GetPageDocRect(int pageIndex) override;
    int IsPageVisible(int pageIndex) override;
    void GetDocSize(int* width, int* height) override;
    int GetScrollX() override;
    int GetScrollY() override;
    void SetScrollX(int x) override;
    void SetScrollY(int y) override;
    void ScrollBy(int dx, int dy, int rowLock) override;
    // The reserved argument has no effect.
    void GoToXYZ(int pageIndex, int reserved, float left, float top, float zoom) override;
    void GoToPoint(int pageIndex, float x, float y) override;
    void GoToPage(int pageIndex, int fit) override;
    void SetZoom(int zoomMode, float zoom, int rectHeight, int rectWidth, int fit) override;
    float GetZoom() override;
    float GetZoomForMode(int zoomMode) override;
    void ScrollToPage(int pageIndex) override;
    int GetCurrentPage(int y) override;
    void ClearHistory() override;
    void PushHistory() override;
    void GoBack() override;
    void GoForward() override;
    int CanGoBack() override;
    int CanGoForward() override;
    void InvalidateView() override;
    void ReloadPages() override;
    int GetColumnSetting() override;
    int GetRowCount() override;
    int GetColumnCount() override;
    int GoToLinkAt(int pageIndex, float x, float y) override;
    // The host released the page of the index: what was drawn of it goes, and the page is
    // asked for again when next needed.
    void ForgetPage(int pageIndex);

private:
    // Declaration order matters: members are destroyed in reverse, so the inner viewer goes before
    // the provider and the events whose plain pointers it was given.
    std::unique_ptr<ContentProvider> provider_;
    std::unique_ptr<ViewEvents> events_;
    std::unique_ptr<IPDF_InnerViewer> inner_;
    std::unique_ptr<EngineBitmap> viewWrapper_;  // re-pointed at the view bitmap by every RenderView
};
