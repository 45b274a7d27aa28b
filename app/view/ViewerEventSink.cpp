#include "view/ViewerEventSink.h"

#include <chrono>

#include "IPDF_DIBitmap.h"
#include "IPDF_Page.h"
#include "pdsdk_memory.h"
#include "base/host/DocumentInterface.h"
#include "ui/ThemeManager.h"
#include "view/PdfView.h"
#include "view/PageCaret.h"
#include "view/forms/FormFiller.h"

namespace {

// The theme slot of the page view's background.
constexpr int kViewBackgroundSlot = 28;
// Pages kept out of view: a few screens' worth either way, while the engine holds less than
// its resource store may keep on its own and as much again.
constexpr PageCache::Bounds kPageCacheBounds{16, int64_t{512} << 20};
// How long the view draws nothing before it gives back the pages out of view.
constexpr int kIdleReleaseDelayMs = 3000;

// Whether nothing refers into the item's page: see ViewerEventSink::ReleaseKeptPage.
bool PageHoldsNothing(PageViewItem& item) {
    int start = -1;
    int end = -1;
    item.GetTextSelection(&start, &end);
    return start < 0 && !item.HasHighlight() && !item.GetFocusObject() && item.GetMarkCount() == 0 &&
           item.GetChangeFlags() == 0 && !item.HasStructAnalyser() && !PDSDK_PageHasObjectsInUse(item.GetPage());
}

}  // namespace

ViewerEventSink::ViewerEventSink(PdfView* view) : view_(view), pageCache_(kPageCacheBounds) {
    idleTimer_.setSingleShot(true);
    idleTimer_.setInterval(kIdleReleaseDelayMs);
    idleTimer_.callOnTimeout([this] { ReleaseIdlePages(); });
}

bool ViewerEventSink::ReleaseKeptPage(int index) {
    PageViewItem* item = view_->PeekPageItem(index);
    if (!item || !item->HasPage())
        return true;
    if (item->IsVisible() || index == view_->CurrentPage() || (view_->Caret() && view_->Caret()->Item() == item) ||
        !PageHoldsNothing(*item))
        return false;
    DocumentInterface* document = view_->Document();
    for (int i = 0; document && i < document->GetSelectionCount(); ++i) {
        SelectableItem* selected = document->GetSelectedAt(i);
        if (selected && selected->GetPage() == item)
            return false;
    }
    view_->Forms().OnPageClosing(item->GetPage());
    PDSDK_ViewerForgetPage(view_->Viewer(), index);
    item->ReleasePage();
    return true;
}

void ViewerEventSink::ReleaseIdlePages() {
    if (view_->IsRendering())
        return;
    const auto release = [this](int index) { return ReleaseKeptPage(index); };
    pageCache_.ReleaseAll(release);
    // Pages bound by others than the viewer (a search for a page's dictionary) go too.
    for (int index = 0; index < view_->PageItemCount(); ++index) {
        if (!pageCache_.Keeps(index))
            release(index);
    }
    PDSDK_ReleaseUnusedMemory();
}

IPDF_Document* ViewerEventSink::GetDocument() {
    return view_->Document() ? view_->Document()->GetPDFDocument() : nullptr;
}

IPDF_Page* ViewerEventSink::GetPage(int index) {
    IPDF_Page* page = view_->PageForViewer(index);
    if (page)
        pageCache_.Use(index);
    return page;
}

int ViewerEventSink::ParsePage(int index) {
    if (IPDF_Page* page = GetPage(index))
        page->ParseContent();
    return 1;
}

uint32_t ViewerEventSink::GetTimeMs() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void ViewerEventSink::OnDrawBackground(IPDF_DIBitmap* bitmap) {
    if (bitmap)
        bitmap->Clear(ThemeManager::GetInstance()->Color(kViewBackgroundSlot));
}

void ViewerEventSink::OnDrawPage(IPDF_DIBitmap* bitmap, int index) { view_->DrawPageFrame(bitmap, index); }

void ViewerEventSink::OnPageVisibilityChanged(int index, int visible) {
    view_->OnPageVisibilityChanged(index, visible);
}

void ViewerEventSink::StartRenderTimer() {
    idleTimer_.stop();
    view_->StartRenderTimer();
}

void ViewerEventSink::StopRenderTimer() {
    view_->StopRenderTimer();
    pageCache_.Trim(PDSDK_GetMemoryInUse, [this](int index) { return ReleaseKeptPage(index); });
    idleTimer_.start();
}

void ViewerEventSink::OnCurrentPageChanged(int) {
    view_->UpdateScrollBars();
    view_->update();
}

void ViewerEventSink::OnVisiblePageChanged(int) {
    view_->UpdateScrollBars();
    view_->update();
}
