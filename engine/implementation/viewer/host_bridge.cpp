/*
 * Translates between the inner viewer and the host: document and page requests are narrowed to the
 * engine's own classes, while drawing events go out with the view bitmap rewrapped around the same
 * pixels, so what the host draws lands in the view.
 */
#include "implementation/viewer/host_bridge.h"

#include <memory>

#include "implementation/dibitmap.h"
#include "implementation/document.h"
#include "implementation/page.h"

namespace {

// A wrapper over the view bitmap's pixels for the length of one call.
std::unique_ptr<EngineBitmap> Borrowed(const EngineBitmap* bitmap) {
    return std::unique_ptr<EngineBitmap>(EngineBitmap::Borrow(bitmap->Type(), bitmap->GetWidth(), bitmap->GetHeight(),
                                                              bitmap->GetPitch(), bitmap->GetBuffer()));
}

}  // namespace

pdf_document* ContentProvider::GetDocument() {
    // The cast gives null both for no document and for another implementation;
    // InnerViewer::ReadPageCount then reports zero pages.
    auto* document = dynamic_cast<DocumentImpl*>(host_->GetDocument());
    return document ? document->Pdf() : nullptr;
}

PageImpl* ContentProvider::GetPage(int pageIndex) { return dynamic_cast<PageImpl*>(host_->GetPage(pageIndex)); }

// The temporary wrapper lives until the full expression ends, so it outlasts the host's call and
// is deleted right after.
void ViewEvents::OnBeginDraw(EngineBitmap* viewBitmap) { host_->OnBeginDraw(Borrowed(viewBitmap).get()); }

void ViewEvents::OnEndDraw(EngineBitmap* viewBitmap) { host_->OnEndDraw(Borrowed(viewBitmap).get()); }

void ViewEvents::OnDrawBackground(EngineBitmap* viewBitmap) { host_->OnDrawBackground(Borrowed(viewBitmap).get()); }

void ViewEvents::OnDrawPage(EngineBitmap* viewBitmap, IPDF_PageView* page) {
    host_->OnDrawPage(Borrowed(viewBitmap).get(), page->GetPageIndex());
}

void ViewEvents::OnPageVisibilityChanged(IPDF_PageView* page, bool visible) {
    host_->OnPageVisibilityChanged(page->GetPageIndex(), visible ? 1 : 0);
}

void ViewEvents::OnCurrentPageFound(IPDF_PageView* page) { host_->OnCurrentPageFound(page->GetPageIndex()); }
