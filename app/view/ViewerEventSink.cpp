#include "view/ViewerEventSink.h"

#include <chrono>

#include "IPDF_DIBitmap.h"
#include "IPDF_Page.h"
#include "base/host/iVktEdt_Document.h"
#include "ui/ThemeManager.h"
#include "view/CVktEdt_PDFView.h"

namespace {

// The theme slot of the page view's background.
constexpr int kViewBackgroundSlot = 28;

}  // namespace

IPDF_Document* ViewerEventSink::GetDocument() {
    return view_->Document() ? view_->Document()->GetPDFDocument() : nullptr;
}

IPDF_Page* ViewerEventSink::GetPage(int index) { return view_->PageForViewer(index); }

int ViewerEventSink::ParsePage(int index) {
    if (IPDF_Page* page = view_->PageForViewer(index))
        page->ParseContent();
    return 1;
}

uint32_t ViewerEventSink::GetTimeMs() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void ViewerEventSink::OnDrawBackground(IPDF_DIBitmap* bitmap) {
    if (bitmap)
        bitmap->Clear(CVktEdt_ThemeManager::GetInstance()->Color(kViewBackgroundSlot));
}

void ViewerEventSink::OnDrawPage(IPDF_DIBitmap* bitmap, int index) { view_->DrawPageFrame(bitmap, index); }

void ViewerEventSink::OnPageVisibilityChanged(int index, int visible) { view_->OnPageVisibilityChanged(index, visible); }

void ViewerEventSink::StartRenderTimer() { view_->StartRenderTimer(); }

void ViewerEventSink::StopRenderTimer() { view_->StopRenderTimer(); }

void ViewerEventSink::OnCurrentPageChanged(int) {
    view_->UpdateScrollBars();
    view_->update();
}

void ViewerEventSink::OnVisiblePageChanged(int) {
    view_->UpdateScrollBars();
    view_->RepaintNow();
}
