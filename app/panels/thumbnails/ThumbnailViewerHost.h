// ThumbnailViewerHost: the callback object of the thumbnails view's engine viewer. It hands
// the viewer the document (but no page), paints the grid's background and the frame
// of each page, and passes visibility, scrolling and timer requests to the view.
#pragma once

#include "IPDF_Viewer.h"

class ThumbnailsPanel;

class ThumbnailViewerHost final : public IPDF_ViewerHost {
public:
    explicit ThumbnailViewerHost(ThumbnailsPanel* view) : view_(view) {}
    ~ThumbnailViewerHost() = default;

    IPDF_Document* GetDocument() override;
    // The viewer draws no page: their pictures come from the view's renderer.
    IPDF_Page* GetPage(int) override { return nullptr; }
    int ParsePage(int) override { return 1; }
    int ReservedQuery() override { return 0; }
    uint32_t GetTimeMs() override;
    void OnBeginDraw(IPDF_DIBitmap*) override {}
    void OnEndDraw(IPDF_DIBitmap*) override {}
    void OnDrawBackground(IPDF_DIBitmap* bitmap) override;
    void OnDrawPage(IPDF_DIBitmap* bitmap, int index) override;
    void OnPageVisibilityChanged(int index, int visible) override;
    void OnCurrentPageFound(int) override {}
    void StartRenderTimer() override;
    void StopRenderTimer() override;
    void ReservedEvent() override {}
    void OnCurrentPageChanged(int index) override;
    void OnVisiblePageChanged(int index) override;

private:
    ThumbnailsPanel* view_;
};
