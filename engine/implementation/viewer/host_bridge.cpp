#include "implementation/viewer/host_bridge.h"

#include <memory>

#include "implementation/dibitmap.h"
#include "implementation/document.h"
#include "implementation/page.h"

namespace {

// A wrapper over the view bitmap's pixels for the length of one call.
std::unique_ptr<CPDSDK_DIBitmap> Borrowed(const CPDSDK_DIBitmap* bitmap) {
    return std::unique_ptr<CPDSDK_DIBitmap>(CPDSDK_DIBitmap::Borrow(
        bitmap->Type(), bitmap->GetWidth(), bitmap->GetHeight(), bitmap->GetPitch(), bitmap->GetBuffer()));
}

}  // namespace

pdf_document* CPDSDK_ContentProvider::GetDocument() {
    auto* document = dynamic_cast<CPDSDK_DocumentImpl*>(host_->GetDocument());
    return document ? document->Pdf() : nullptr;
}

CPDSDK_PageImpl* CPDSDK_ContentProvider::GetPage(int pageIndex) {
    return dynamic_cast<CPDSDK_PageImpl*>(host_->GetPage(pageIndex));
}

void CPDSDK_ViewEvents::OnBeginDraw(CPDSDK_DIBitmap* viewBitmap) { host_->OnBeginDraw(Borrowed(viewBitmap).get()); }

void CPDSDK_ViewEvents::OnEndDraw(CPDSDK_DIBitmap* viewBitmap) { host_->OnEndDraw(Borrowed(viewBitmap).get()); }

void CPDSDK_ViewEvents::OnDrawBackground(CPDSDK_DIBitmap* viewBitmap) {
    host_->OnDrawBackground(Borrowed(viewBitmap).get());
}

void CPDSDK_ViewEvents::OnDrawPage(CPDSDK_DIBitmap* viewBitmap, IPDF_PageView* page) {
    host_->OnDrawPage(Borrowed(viewBitmap).get(), page->GetPageIndex());
}

void CPDSDK_ViewEvents::OnPageVisibilityChanged(IPDF_PageView* page, bool visible) {
    host_->OnPageVisibilityChanged(page->GetPageIndex(), visible ? 1 : 0);
}

void CPDSDK_ViewEvents::OnCurrentPageFound(IPDF_PageView* page) { host_->OnCurrentPageFound(page->GetPageIndex()); }
