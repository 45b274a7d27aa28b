// ViewerEventSink: the host callback object the page view hands its engine viewer. The
// viewer asks it for the document and pages and tells it about drawing, page visibility and
// when rendering steps start and stop; it passes everything to its page view.
#pragma once

#include "IPDF_Viewer.h"

class CVktEdt_PDFView;

class ViewerEventSink final : public IPDF_ViewerHost {
public:
    explicit ViewerEventSink(CVktEdt_PDFView* view) : view_(view) {}

    IPDF_Document* GetDocument() override;
    IPDF_Page* GetPage(int index) override;
    int ParsePage(int index) override;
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
    CVktEdt_PDFView* view_;
};
