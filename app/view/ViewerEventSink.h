// ViewerEventSink: the host callback object the page view hands its engine viewer. The
// viewer asks it for the document and pages and tells it about drawing, page visibility and
// when rendering steps start and stop; it passes everything to its page view.
//
// It also keeps the view's page cache: the pages the viewer asked for, most recently used
// last. When a rendering pass ends the pages beyond the cache's bounds are given back, and
// once the view has drawn nothing for a while every page out of view that may go is given
// back with the memory the engine keeps for reuse.
#pragma once

#include <QTimer>

#include "IPDF_Viewer.h"
#include "view/PageCache.h"

class PdfView;

class ViewerEventSink final : public IPDF_ViewerHost {
public:
    explicit ViewerEventSink(PdfView* view);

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
    // Releases the page of the index when it may go: it is out of view, not the current page
    // nor the caret's, no selected object lies on it and nothing refers into it (a text
    // selection, a highlight, a focus object, marks, the paragraphs, content changes not yet
    // written, objects a tool or an undo step holds). True when it went or was not loaded.
    bool ReleaseKeptPage(int index);
    void ReleaseIdlePages();

    PdfView* view_;
    PageCache pageCache_;
    QTimer idleTimer_;
};
