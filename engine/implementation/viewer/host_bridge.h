// The two objects that connect the inner viewer to the host: the content provider through
// which the engine obtains the document and pages, and the event sink that forwards drawing,
// visibility, page and timer events.
#pragma once

#include "IPDF_Viewer.h"
#include "implementation/viewer/viewer_interfaces.h"

class ContentProvider final : public IPDF_ContentProvider {
public:
    explicit ContentProvider(IPDF_ViewerHost* host) : host_(host) {}

    pdf_document* GetDocument() override;
    PageImpl* GetPage(int pageIndex) override;
    // Pages that leave the view release their decoded images.
    bool KeepPageCache(int) override { return false; }

private:
    IPDF_ViewerHost* host_;
};

// Bitmaps reach the host as borrowed wrappers valid for the call, pages as their index.
class ViewEvents final : public IPDF_ViewEvents {
public:
    explicit ViewEvents(IPDF_ViewerHost* host) : host_(host) {}

    void OnBeginDraw(EngineBitmap* viewBitmap) override;
    void OnEndDraw(EngineBitmap* viewBitmap) override;
    void OnDrawBackground(EngineBitmap* viewBitmap) override;
    void OnDrawPage(EngineBitmap* viewBitmap, IPDF_PageView* page) override;
    void OnPageVisibilityChanged(IPDF_PageView* page, bool visible) override;
    void OnCurrentPageFound(IPDF_PageView* page) override;
    void StartRenderTimer() override { host_->StartRenderTimer(); }
    void StopRenderTimer() override { host_->StopRenderTimer(); }
    void OnCurrentPageChanged(int pageIndex) override { host_->OnCurrentPageChanged(pageIndex); }
    void OnVisiblePageChanged(int pageIndex) override { host_->OnVisiblePageChanged(pageIndex); }

private:
    IPDF_ViewerHost* host_;
};
