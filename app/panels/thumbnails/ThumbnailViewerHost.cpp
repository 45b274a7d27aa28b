/*
 * Connects a page viewer's callbacks to the thumbnails view behind view_. The view supplies the
 * document and the page rectangles, and takes visibility changes, render timer requests and
 * scrolling; only the background and the page frames are drawn here, straight into the viewer's
 * bitmap. Both page-change callbacks drop the page number and merely report a scroll.
 */
#include "panels/thumbnails/ThumbnailViewerHost.h"

#include <algorithm>
#include <chrono>

#include "IPDF_DIBitmap.h"
#include "IPDF_Page.h"
#include "IPDF_RenderContext.h"
#include "panels/thumbnails/ThumbnailsPanel.h"
#include "pdsdk.h"
#include "base/host/DocumentInterface.h"
#include "ui/ThemeManager.h"
#include "base/engine/EngineHandle.h"

namespace {

constexpr int kBackgroundSlot = 366;
constexpr uint32_t kPageFrameColor = 0x7D363636;

}  // namespace

IPDF_Document* ThumbnailViewerHost::GetDocument() {
    return view_->document_ ? view_->document_->GetPDFDocument() : nullptr;
}

uint32_t ThumbnailViewerHost::GetTimeMs() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    // The steady clock does not jump when the system time is changed. The 32-bit value wraps after
    // about 49.7 days, so compare times by unsigned subtraction.
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void ThumbnailViewerHost::OnDrawBackground(IPDF_DIBitmap* bitmap) {
    if (bitmap)
        bitmap->Clear(ThemeManager::GetInstance()->Color(kBackgroundSlot));
}

void ThumbnailViewerHost::OnDrawPage(IPDF_DIBitmap* bitmap, int index) {
    if (!bitmap)
        return;
    const QRect page = view_->PageImageRect(index);
    if (page.isEmpty())
        return;
    EngineHandle<IPDF_FxgeDevice> device(PDSDK_CreateFxgeDevice());
    if (!device || !device->AttachBitmap(bitmap))
        return;
    const int width = bitmap->GetWidth();
    const int height = bitmap->GetHeight();
    const auto f = [](int value) { return static_cast<float>(value); };
    // Only the extent of a line is clamped to the bitmap, not the position of an edge: for a page
    // starting at x = -20 the top line begins at 0, while the left edge stays at -20, out of
    // sight. QRect::right() and bottom() name the last pixel inside, hence the + 1: left 10 and
    // width 100 give 109, and the edge goes to 110.
    const int left = std::max(page.left(), 0);
    const int right = std::min(page.right() + 1, width);
    const int top = std::max(page.top(), 0);
    const int bottom = std::min(page.bottom() + 1, height);
    device->DrawLine(f(left), f(page.top()), f(right), f(page.top()), kPageFrameColor, 0, 0);
    device->DrawLine(f(left), f(page.bottom() + 1), f(right), f(page.bottom() + 1), kPageFrameColor, 0, 0);
    device->DrawLine(f(page.left()), f(top), f(page.left()), f(bottom), kPageFrameColor, 0, 0);
    device->DrawLine(f(page.right() + 1), f(top), f(page.right() + 1), f(bottom), kPageFrameColor, 0, 0);
}

void ThumbnailViewerHost::OnPageVisibilityChanged(int index, int visible) {
    view_->SetPageVisible(index, visible != 0);
}

void ThumbnailViewerHost::StartRenderTimer() { view_->StartRenderTimer(); }

void ThumbnailViewerHost::StopRenderTimer() { view_->StopRenderTimer(); }

void ThumbnailViewerHost::OnCurrentPageChanged(int) { view_->OnViewerScrolled(); }

void ThumbnailViewerHost::OnVisiblePageChanged(int) { view_->OnViewerScrolled(); }
